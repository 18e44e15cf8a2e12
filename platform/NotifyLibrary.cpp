/*
 * Fills a table of function pointers by exported name through one shared library handle. The two
 * GLib functions are bound the same way, so the notifier can release what libnotify hands it.
 */
#include "platform/NotifyLibrary.h"

#include "engine/core/SharedLibrary.h"

namespace {
void bindAll(engine::SharedLibrary& l, NotifyLibrary& n) {
    l.bind("notify_init", n.init);
    l.bind("notify_uninit", n.uninit);
    l.bind("notify_notification_new", n.notificationNew);
    l.bind("notify_notification_show", n.notificationShow);
    l.bind("g_error_free", n.errorFree);
    l.bind("g_object_unref", n.objectUnref);
}
} // namespace

const NotifyLibrary* NotifyLibrary::get(std::string& error) {
    return engine::SharedLibrary::loadOnce<NotifyLibrary>("libnotify", {"libnotify.so.4", "libnotify.so"},
                                                          &bindAll, error);
}
