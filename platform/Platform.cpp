#include "platform/Platform.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

const std::array<std::string, Platform::kProductCount> Platform::coinSkus = {
    "coin_199", "coin_499", "coin_999",  "coin_1999", "coin_4999", "coin_9999", "gold_199",
    "gold_499", "gold_999", "gold_1999", "gold_4999", "gold_9999", "sale_499",  "sale_999"};
const std::array<int, Platform::kProductCount> Platform::coinCount = {
    50, 130, 300, 650, 1700, 3500, 5000, 13000, 30000, 65000, 170000, 350000, 15000, 30000};
const std::array<bool, Platform::kProductCount> Platform::adsFree = {
    false, true, true, true, true, true, false, true, true, true, true, true, false, false};

// Every call names its native method and first checks for the native activity. There
// is no native layer on this platform, so nothing more happens and each call with a
// result answers its fallback.
bool Platform::Native(const char* method) {
    lastCall_ = method;
    return currentActivity != nullptr;
}

void Platform::awake() {
    if (Platform* existing = _instance.get(); existing && existing != this) {
        engine::Log::warning("There is already an instance created (" + existing->gameObject().name() +
                             "). Destroying new one.");
        gameObject().world().destroy(&gameObject());
        return;
    }
    _instance.reset(this);
    gameObject().world().dontDestroyOnLoad(&gameObject());
    CreateBilling();
}

void Platform::onApplicationPause(bool paused) {
    if (paused && _instance.get() == this) SetNotificationAlarm();
}

void Platform::onApplicationQuit() {
    if (_instance.get() != this) return;
    SetNotificationAlarm();
}

void Platform::onDestroy() {
    if (_instance.get() == this) _instance.reset();
}

void Platform::CreateBilling() {
    Native("internalCreateBilling");
}
void Platform::Billing(const std::string&) {
    Native("internalBilling");
}
void Platform::ShowFeatureView() {
    Native("internalShowFeatureView");
}
void Platform::HideFeatureView() {
    Native("internalHideFeatureView");
}
void Platform::ShowFullScreenSmall() {
    Native("internalShowFullScreenSmall");
}
void Platform::ShowFullScreenExitSmall() {
    Native("internalShowFullScreenExitSmall");
}
void Platform::HideFullScreenSmall() {
    Native("internalHideFullScreenSmall");
}
void Platform::SetAdsFree() {
    Native("setAdsFree");
}
void Platform::HideFakeLoading() {
    Native("internalHideFakeLoading");
}
void Platform::ShowMoreGames() {
    Native("internalMoreGames");
}
void Platform::Rating() {
    Native("internalRating");
}
void Platform::FlurryLogEvent(const std::string&) {
    Native("flurryLogEvent");
}
void Platform::FlurryLogEventMap(const std::string&, const std::string&, const std::string&) {
    Native("flurryLogEventMap");
}
void Platform::SetBonusCount() {
    Native("internalSetBonusCount");
}
void Platform::ShareImage(const std::string&, const std::string&, int) {
    Native("shareImage");
}
void Platform::ToastLong(const std::string& toastString) {
    if (!Native("showToastLong")) engine::Log::info(toastString);
}
void Platform::ToastShort(const std::string& toastString) {
    if (!Native("showToastShort")) engine::Log::info(toastString);
}
void Platform::SetNotificationStatus(bool) {
    Native("setNotificationStatus");
}
void Platform::SetNotificationAlarm() {
    Native("setNotificationAlarm");
}
void Platform::PlayZentuAds() {
    Native("playZentuAds");
}
void Platform::ToastNetCantUse() {
    ToastLong("Opps!you need a network environment to get this rewards!");
}

bool Platform::IsFullScreenSmallReady() {
    Native("internalIsFulScreenSmallReady");
    return false;
}
bool Platform::IsFullScreenSmallShowing() {
    Native("internalIsFullScreenSmallShowing");
    return false;
}
bool Platform::IsAdsFree() {
    Native("internalIsAdsFree");
    return false;
}
std::int64_t Platform::GetTimeLeft() {
    Native("internalGetTimeLeft");
    return -1;
}
std::int64_t Platform::GetServerTime() {
    Native("internalGetServerTime");
    return -1;
}
bool Platform::CheckNetworkAccess() {
    Native("CheckNetworkAccess");
    return true;
}
int Platform::GetBonusCount() {
    Native("internalGetBonusCount");
    return -1;
}
int Platform::GetBonusAlreadyGot() {
    Native("internalGetBonusAlreadyGet");
    return -1;
}
std::string Platform::GetPhoneModel() {
    Native("getModel");
    return "";
}
std::int64_t Platform::GetPhoneMemory() {
    Native("getPhoneMemory");
    return 400;
}
int Platform::GetAPILevel() {
    Native("getAPILevel");
    return 20;
}
bool Platform::IsNotificationOn() {
    Native("isNotificationOn");
    return true;
}
bool Platform::IsZentuAdsReady() {
    Native("ZentuAdsIsReady");
    return false;
}
bool Platform::CanShowZentuAds() {
    Native("CanShowAdsVersion");
    return false;
}

bool Platform::MySmallAdsCountShow() {
    ++adsCounter;
    if (adsCounter < 2) return false;
    if (IsFullScreenSmallReady() && !IsAdsFree()) {
        adsCounter = 0;
        ShowFullScreenSmall();
    }
    return true;
}

void Platform::HideFullScreenSmallFromAndroid() {
    if (onFullSCreenExitClosed) onFullSCreenExitClosed();
}
void Platform::OnZentuAdsSuccess() {
    if (OnZentuAdsSuccessCallBack) OnZentuAdsSuccessCallBack();
}
void Platform::OnZentuAdsReady() {
    if (OnZentuAdsReadyCallBack) OnZentuAdsReadyCallBack();
}
