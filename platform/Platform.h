#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>

// The one bridge to the phone's native layer (billing, advertising, analytics, toasts,
// notifications, the daily-bonus calendar, the start-up loading screen). On the desktop
// there is no native layer: every call does nothing and returns its fallback value, so the
// game runs unchanged — no purchases, no advertisements, network reported available,
// start-up proceeds at once, the daily bonus reported as taken.
class Platform : public engine::Component {
public:
    static constexpr int kProductCount = 14;
    static const std::array<std::string, kProductCount> coinSkus;
    static const std::array<int, kProductCount> coinCount;
    static const std::array<bool, kProductCount> adsFree;

    // The native activity; empty wherever there is no native layer (always on desktop).
    static inline void* currentActivity = nullptr;
    static inline std::function<void()> OnZentuAdsSuccessCallBack;
    static inline std::function<void()> OnZentuAdsReadyCallBack;
    static inline std::function<void()> onFullSCreenExitClosed;
    static Platform* Instance() { return _instance.get(); }

    void awake() override;
    void onApplicationPause(bool paused) override;
    void onApplicationQuit() override;
    void onDestroy() override;

    // Calls without a result.
    static void CreateBilling();
    static void Billing(const std::string& skuid);
    static void ShowFeatureView();
    static void HideFeatureView();
    static void ShowFullScreenSmall();
    static void ShowFullScreenExitSmall();
    static void HideFullScreenSmall();
    static void SetAdsFree();
    static void HideFakeLoading();
    static void ShowMoreGames();
    static void Rating();
    static void FlurryLogEvent(const std::string& eventName);
    static void FlurryLogEventMap(const std::string& title, const std::string& name,
                                  const std::string& value = "");
    static void SetBonusCount();
    static void ShareImage(const std::string& imagePath, const std::string& text, int extraData);
    static void ToastLong(const std::string& toastString);
    static void ToastShort(const std::string& toastString);
    static void SetNotificationStatus(bool isNotificationOn);
    static void SetNotificationAlarm();
    static void PlayZentuAds();
    static void ToastNetCantUse();

    // Calls with a result, and their fallbacks.
    static bool IsFullScreenSmallReady();
    static bool IsFullScreenSmallShowing();
    static bool IsAdsFree();
    static std::int64_t GetTimeLeft();
    static std::int64_t GetServerTime();
    static bool CheckNetworkAccess();
    static int GetBonusCount();
    static int GetBonusAlreadyGot();
    static std::string GetPhoneModel();
    static std::int64_t GetPhoneMemory();
    static int GetAPILevel();
    static bool IsNotificationOn();
    static bool IsZentuAdsReady();
    static bool CanShowZentuAds();

    // Counts a request for a full-screen advertisement; shows one at every second request
    // when one is ready and the game is not ads-free.
    static bool MySmallAdsCountShow();
    static inline int adsCounter = 0;

    // Messages from the native layer.
    void HideFullScreenSmallFromAndroid();
    void OnZentuAdsSuccess();
    void OnZentuAdsReady();

    // The last native call made (for the log and for tests).
    static const std::string& LastCall() { return lastCall_; }

private:
    static bool Native(const char* method);
    static inline engine::Ref<Platform> _instance;
    static inline std::string lastCall_;
};
