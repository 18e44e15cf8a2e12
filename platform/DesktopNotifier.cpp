/*
 * Tries the desktop's notification service and falls back to a log line when any step fails;
 * Show's result tells which happened. The library is initialised by the first Show that reaches
 * it, and the destructor shuts it down only in that case.
 */
#include "platform/DesktopNotifier.h"

#include "engine/core/Log.h"

#include <cstdlib>

#ifdef FENCING_HAVE_LIBNOTIFY
#include "platform/NotifyLibrary.h"
#endif

DesktopNotifier::~DesktopNotifier() {
#ifdef FENCING_HAVE_LIBNOTIFY
    std::string unused;
    if (initialised_)
        if (const NotifyLibrary* notify = NotifyLibrary::get(unused)) notify->uninit();
#endif
}

bool DesktopNotifier::Show(const std::string& title, const std::string& body) {
#ifdef FENCING_HAVE_LIBNOTIFY
    const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (allowDesktop_ && bus && *bus) {
        std::string why;
        const NotifyLibrary* notify = NotifyLibrary::get(why);
        if (!notify && !reportedMissing_) {
            engine::Log::warning("notifications: " + why);
            reportedMissing_ = true;
        }
        // A failed init leaves the flag false, so the next Show tries again.
        if (notify && !initialised_) initialised_ = notify->init("Fencing");
        if (notify && initialised_) {
            NotifyNotification* note = notify->notificationNew(title.c_str(), body.c_str(), nullptr);
            GError* error = nullptr;
            const bool shown = notify->notificationShow(note, &error);
            // Both the error and the notification belong to the caller and are released whether it
            // was shown or not.
            if (error) notify->errorFree(error);
            notify->objectUnref(note);
            if (shown) return true;
        }
    }
#endif
    engine::Log::info("notification: " + title + ": " + body);
    return false;
}
