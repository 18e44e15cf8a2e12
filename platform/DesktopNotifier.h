#pragma once

#include <string>

// Reminders as desktop notifications where the desktop has a notification service;
// otherwise (headless runs, no session bus, no service, no libnotify) they go to the log.
// libnotify is loaded at the first notification the desktop may show.
class DesktopNotifier {
public:
    explicit DesktopNotifier(bool allowDesktop) : allowDesktop_(allowDesktop) {}
    ~DesktopNotifier();
    DesktopNotifier(const DesktopNotifier&) = delete;
    DesktopNotifier& operator=(const DesktopNotifier&) = delete;

    // True when the desktop showed it, false when it was logged instead.
    bool Show(const std::string& title, const std::string& body);

private:
    bool allowDesktop_;
    bool initialised_ = false;
    bool reportedMissing_ = false; // the notification library could not be loaded (said once)
};
