#include "platform/DesktopNotifier.h"

#include "engine/core/Log.h"

#include <cstdlib>

#ifdef FENCING_HAVE_LIBNOTIFY
#include <libnotify/notify.h>
#endif

DesktopNotifier::~DesktopNotifier() {
#ifdef FENCING_HAVE_LIBNOTIFY
    if (initialised_) notify_uninit();
#endif
}

bool DesktopNotifier::Show(const std::string& title, const std::string& body) {
#ifdef FENCING_HAVE_LIBNOTIFY
    const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (allowDesktop_ && bus && *bus) {
        if (!initialised_) initialised_ = notify_init("Fencing");
        if (initialised_) {
            NotifyNotification* note = notify_notification_new(title.c_str(), body.c_str(), nullptr);
            GError* error = nullptr;
            const bool shown = notify_notification_show(note, &error);
            if (error) g_error_free(error);
            g_object_unref(G_OBJECT(note));
            if (shown) return true;
        }
    }
#endif
    engine::Log::info("notification: " + title + ": " + body);
    return false;
}
