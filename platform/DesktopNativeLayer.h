#pragma once

#include "platform/AnalyticsLog.h"
#include "platform/DailyBonusCalendar.h"
#include "platform/DesktopNotifier.h"
#include "platform/NativeLayer.h"
#include "platform/SandboxStore.h"

#include "engine/core/FrameSystem.h"

#include <deque>
#include <filesystem>
#include <memory>

namespace engine {
class Prefs;
}

// The native layer of the desktop: the daily-bonus calendar in the store, toasts drawn
// over the game, reminders as desktop notifications, analytics as JSON lines, the
// sandbox store when asked for. It shows no advertising: every advert call answers as if
// there were no native layer, so no advert is shown or counted.
class DesktopNativeLayer : public NativeLayer, public engine::FrameSystem {
public:
    struct Options {
        std::filesystem::path dataDir;
        bool analytics = false;
        bool sandboxStore = false;
        bool desktopNotifications = true; // false headless: reminders are logged
    };
    static constexpr const char* kAdsFreeKey = "Native_AdsFree";
    static constexpr const char* kNotificationKey = "Native_NotificationOn";
    static constexpr double kToastLongSeconds = 3.5;
    static constexpr double kToastShortSeconds = 2.0;

    // The settings that choose the layer and turn analytics on ("none" or "desktop"; 0 or 1).
    static constexpr const char* kNativeSettingKey = "Settings_Native";
    static constexpr const char* kAnalyticsSettingKey = "Settings_Analytics";
    // The settings switch turns analytics on or off in the running game (one bool).
    static constexpr const char* kSetAnalyticsMethod = "setAnalyticsEnabled";

    // Served by nothing until configured.
    explicit DesktopNativeLayer(engine::Prefs& prefs);
    DesktopNativeLayer(engine::Prefs& prefs, Options options);
    // Sets the layer up anew (analytics file, store, notifications).
    void Configure(Options options);
    // Whether the desktop layer serves the bridge: the --native choice, else the stored
    // setting (desktop unless it says "none").
    static bool Chosen(const engine::Prefs& prefs, const std::string& nativeOption);
    // Whether analytics are written: --analytics, else the stored setting (off).
    static bool AnalyticsChosen(const engine::Prefs& prefs, const std::string& analyticsOption);

    void Call(const std::string& method, const std::vector<Value>& args) override;
    std::optional<Value> Ask(const std::string& method) override;
    bool HasStore() const override { return store_ != nullptr; }

    void guiPhase() override;
    void sceneLoaded(const std::string& scene) override;

    struct Toast {
        std::string text;
        double until; // unscaled game time
    };
    const std::deque<Toast>& Toasts() const { return toasts_; }
    SandboxStore* Store() { return store_.get(); }
    const AnalyticsLog& Analytics() const { return analytics_; }
    DailyBonusCalendar& Calendar() { return calendar_; }

private:
    void ShowToast(const std::string& text, double seconds);

    engine::Prefs& prefs_;
    Options options_;
    AnalyticsLog analytics_;
    DailyBonusCalendar calendar_;
    std::unique_ptr<DesktopNotifier> notifier_;
    std::unique_ptr<SandboxStore> store_;
    std::deque<Toast> toasts_;
};
