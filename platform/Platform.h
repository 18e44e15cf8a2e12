#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

#include <array>
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

class NativeLayer;

// The one bridge to the native layer (billing, advertising, analytics, toasts,
// notifications, the daily-bonus calendar, the start-up loading screen). Every call goes
// to the layer by its native method name and first checks that there is one; without a
// layer it does nothing and returns its fallback value, so the game runs unchanged — no
// purchases, no advertisements, network reported available, start-up proceeds at once,
// the daily bonus reported as taken.
class Platform : public engine::Component {
public:
    static constexpr int kProductCount = 14;
    static const std::array<std::string, kProductCount> coinSkus;
    static const std::array<int, kProductCount> coinCount;
    static const std::array<bool, kProductCount> adsFree;
    // The table index of a product identifier, -1 when it is not a product of the game.
    static int ProductIndex(const std::string& skuId);

    // The native layer; empty wherever there is none (--native none). Not owned.
    static inline NativeLayer* currentActivity = nullptr;
    static inline std::function<void()> OnZentuAdsSuccessCallBack;
    static inline std::function<void()> OnZentuAdsReadyCallBack;
    using OnFullSCreenExitClosedListener = std::function<void()>;
    static inline OnFullSCreenExitClosedListener onFullSCreenExitClosed;
    static Platform* Instance() { return _instance.get(); }

    // Credits a purchased product; installed by the shop's side of the game before the
    // first scene, added to every bridge's purchase listeners at its initialisation.
    using OnPurcasePackageSuccess = std::function<void(const std::string& skuId)>;
    static inline OnPurcasePackageSuccess m_PurchaseCallBack;
    std::vector<OnPurcasePackageSuccess> onPurcasePackageSuccess;
    // Told when a purchase ends without a credit (cancelled, refused, not asked for), so
    // that the shop can take the next one.
    static inline std::vector<std::function<void(const std::string& skuId)>> onPurchaseEnded;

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

    // Whether a store answers purchases here.
    static bool PurchasesAvailable();

    // Counts a request for a full-screen advertisement; shows one at every second request
    // when one is ready and the game is not ads-free.
    static bool MySmallAdsCountShow();
    static inline int adsCounter = 0;

    static void RegisterOnPurchaseListener(OnPurcasePackageSuccess listener);
    static void RegisterFullScreenExitClosedListener(OnFullSCreenExitClosedListener action);

    // Saves the whole screen as a PNG in the data folder at the end of this frame:
    // onStart first, onFinish with the file's path (empty when it could not be saved).
    void TakeScreenshot(std::function<void()> onStart, std::function<void(const std::string&)> onFinish);
    // The folder that screenshots go to (the player's data folder).
    static inline std::string persistentDataPath = ".";

    // Messages from the native layer.
    void OnPurchaseSuccess(const std::string& skuId);
    void HideFullScreenSmallFromAndroid();
    void OnZentuAdsSuccess();
    void OnZentuAdsReady();
    // The store ended a purchase without a sale (the player cancelled).
    void OnPurchaseCancelled(const std::string& skuId);

    // Products asked for and not yet answered.
    static const std::multiset<std::string>& PendingPurchases() { return requested_; }
    // A new run of the game has asked for nothing yet.
    static void ForgetPendingPurchases() { requested_.clear(); }

    // The last native call made (for the log and for tests).
    static const std::string& LastCall();

private:
    engine::Routine ScreenshotRoutine(std::function<void()> onStart,
                                      std::function<void(const std::string&)> onFinish);
    static void EndPurchase(const std::string& skuId);
    static inline engine::Ref<Platform> _instance;
    static inline std::multiset<std::string> requested_;
};
