#pragma once

#include <libnotify/notify.h>

#include <string>

// libnotify (and GLib, GObject and D-Bus's client behind it), loaded at run time when the
// first desktop notification is shown (engine::SharedLibrary); other runs never map it.
struct NotifyLibrary {
    decltype(&::notify_init) init = nullptr;
    decltype(&::notify_uninit) uninit = nullptr;
    decltype(&::notify_notification_new) notificationNew = nullptr;
    decltype(&::notify_notification_show) notificationShow = nullptr;
    // GLib's, bound through libnotify.
    decltype(&::g_error_free) errorFree = nullptr;
    decltype(&::g_object_unref) objectUnref = nullptr;

    // The library, loaded once and kept for the rest of the run; nullptr with the reason in
    // `error` when it is not installed or lacks a function.
    static const NotifyLibrary* get(std::string& error);
};
