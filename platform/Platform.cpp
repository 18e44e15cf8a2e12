/*
 * Bridges the game and the native layer behind currentActivity. Most functions only name a native
 * method: without a layer Call does nothing more and Ask returns a fallback. Purchases take a
 * longer path: Billing records the request, and the store's answer comes back through
 * OnPurchaseSuccess or OnPurchaseCancelled, which settle it against that record. One instance is
 * kept across scene loads; it holds the purchase listeners and sends the bonus reminder at pause
 * and quit.
 */
#include "platform/Platform.h"

#include "platform/MyFlurry.h"
#include "platform/NativeLayer.h"

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/RenderSystem.h"

#include <algorithm>
#include <filesystem>

// The three tables share one index, so a product must be added or moved in all of them together:
// index 6 is gold_199, 5000 and false.
const std::array<std::string, Platform::kProductCount> Platform::coinSkus = {
    "coin_199", "coin_499", "coin_999",  "coin_1999", "coin_4999", "coin_9999", "gold_199",
    "gold_499", "gold_999", "gold_1999", "gold_4999", "gold_9999", "sale_499",  "sale_999"};
const std::array<int, Platform::kProductCount> Platform::coinCount = {
    50, 130, 300, 650, 1700, 3500, 5000, 13000, 30000, 65000, 170000, 350000, 15000, 30000};
const std::array<bool, Platform::kProductCount> Platform::adsFree = {
    false, true, true, true, true, true, false, true, true, true, true, true, false, false};

namespace {

using Args = std::vector<NativeLayer::Value>;

// Every call names its native method and first checks for the native layer; without
// one nothing more happens.
std::string lastMethod;

void Call(const char* method, const Args& args = {}) {
    // Recorded before the layer check, so LastCall tells what was asked for even when no layer
    // received it.
    lastMethod = method;
    if (Platform::currentActivity) Platform::currentActivity->Call(method, args);
}

// A call with a result answers the fallback without a layer, or when the layer does not
// serve the method or answers with another kind of value.
template <typename T> T Ask(const char* method, T fallback) {
    lastMethod = method;
    if (!Platform::currentActivity) return fallback;
    std::optional<NativeLayer::Value> answer = Platform::currentActivity->Ask(method);
    if (!answer) return fallback;
    // The kind must match exactly: an int32 answer to an int64 question gives the fallback, so a
    // layer must answer with the type its caller names.
    if (const T* value = std::get_if<T>(&*answer)) return *value;
    return fallback;
}

} // namespace

const std::string& Platform::LastCall() {
    return lastMethod;
}

int Platform::ProductIndex(const std::string& skuId) {
    auto it = std::find(coinSkus.begin(), coinSkus.end(), skuId);
    return it == coinSkus.end() ? -1 : static_cast<int>(it - coinSkus.begin());
}

void Platform::awake() {
    // A second bridge destroys its own game object and returns before it adds a listener or sets
    // up billing.
    if (Platform* existing = _instance.get(); existing && existing != this) {
        engine::Log::warning("There is already an instance created (" + existing->gameObject().name() +
                             "). Destroying new one.");
        gameObject().world().destroy(&gameObject());
        return;
    }
    _instance.reset(this);
    gameObject().world().dontDestroyOnLoad(&gameObject());
    if (m_PurchaseCallBack) onPurcasePackageSuccess.push_back(m_PurchaseCallBack);
    CreateBilling();
}

void Platform::onApplicationPause(bool paused) {
    // Resuming sends nothing, and a duplicate bridge must not send a second reminder.
    if (paused && _instance.get() == this) SetNotificationAlarm();
}

void Platform::onApplicationQuit() {
    if (_instance.get() != this) return;
    SetNotificationAlarm();
}

void Platform::onDestroy() {
    // Destroying a duplicate must leave the kept instance in place.
    if (_instance.get() == this) _instance.reset();
}

void Platform::CreateBilling() {
    std::string all;
    for (const auto& sku : coinSkus)
        all += (all.empty() ? "" : "#") + sku;
    Call("internalCreateBilling", {all});
}
void Platform::Billing(const std::string& skuid) {
    // Only a purchase that was asked for here can be credited when the store answers.
    if (PurchasesAvailable() && ProductIndex(skuid) >= 0) requested_.insert(skuid);
    Call("internalBilling", {skuid});
}
void Platform::ShowFeatureView() {
    Call("internalShowFeatureView");
}
void Platform::HideFeatureView() {
    Call("internalHideFeatureView");
}
void Platform::ShowFullScreenSmall() {
    MyFlurry::BigAds();
    Call("internalShowFullScreenSmall");
}
void Platform::ShowFullScreenExitSmall() {
    MyFlurry::MiniAds();
    Call("internalShowFullScreenExitSmall");
}
void Platform::HideFullScreenSmall() {
    Call("internalHideFullScreenSmall");
}
void Platform::SetAdsFree() {
    Call("setAdsFree", {true});
}
void Platform::HideFakeLoading() {
    Call("internalHideFakeLoading");
}
void Platform::ShowMoreGames() {
    Call("internalMoreGames");
}
void Platform::Rating() {
    Call("internalRating");
}
void Platform::FlurryLogEvent(const std::string& eventName) {
    Call("flurryLogEvent", {eventName});
}
void Platform::FlurryLogEventMap(const std::string& title, const std::string& name,
                                 const std::string& value) {
    Call("flurryLogEventMap", {title, name, value});
}
void Platform::SetBonusCount() {
    Call("internalSetBonusCount");
}
void Platform::ShareImage(const std::string& imagePath, const std::string& text, int extraData) {
    Call("shareImage", {imagePath, text, static_cast<std::int32_t>(extraData)});
}
void Platform::ToastLong(const std::string& toastString) {
    // Without a layer the Call below shows nothing, so the text goes to the log instead.
    if (!currentActivity) engine::Log::info(toastString);
    Call("showToastLong", {toastString});
}
void Platform::ToastShort(const std::string& toastString) {
    if (!currentActivity) engine::Log::info(toastString);
    Call("showToastShort", {toastString});
}
void Platform::SetNotificationStatus(bool isNotificationOn) {
    Call("setNotificationStatus", {isNotificationOn});
}
void Platform::SetNotificationAlarm() {
    // The reminder is for a bonus that is still to be taken tomorrow when today's is gone.
    const bool takenToday = GetBonusCount() == -1;
    Call("setNotificationAlarm", {takenToday});
}
void Platform::PlayZentuAds() {
    Call("playZentuAds");
}
void Platform::ToastNetCantUse() {
    ToastLong("Opps!you need a network environment to get this rewards!");
}

bool Platform::IsFullScreenSmallReady() {
    return Ask("internalIsFulScreenSmallReady", false);
}
bool Platform::IsFullScreenSmallShowing() {
    return Ask("internalIsFullScreenSmallShowing", false);
}
bool Platform::IsAdsFree() {
    return Ask("internalIsAdsFree", false);
}
std::int64_t Platform::GetTimeLeft() {
    return Ask<std::int64_t>("internalGetTimeLeft", -1);
}
std::int64_t Platform::GetServerTime() {
    return Ask<std::int64_t>("internalGetServerTime", -1);
}
bool Platform::CheckNetworkAccess() {
    return Ask("CheckNetworkAccess", true);
}
int Platform::GetBonusCount() {
    // The fallback equals the calendar's answer for a bonus already taken, so without a layer
    // there is none to take.
    return Ask<std::int32_t>("internalGetBonusCount", -1);
}
int Platform::GetBonusAlreadyGot() {
    return Ask<std::int32_t>("internalGetBonusAlreadyGet", -1);
}
std::string Platform::GetPhoneModel() {
    return Ask<std::string>("getModel", "");
}
std::int64_t Platform::GetPhoneMemory() {
    return Ask<std::int64_t>("getPhoneMemory", 400);
}
int Platform::GetAPILevel() {
    return Ask<std::int32_t>("getAPILevel", 20);
}
bool Platform::IsNotificationOn() {
    return Ask("isNotificationOn", true);
}
bool Platform::IsZentuAdsReady() {
    return Ask("ZentuAdsIsReady", false);
}
bool Platform::CanShowZentuAds() {
    return Ask("CanShowAdsVersion", false);
}

bool Platform::PurchasesAvailable() {
    return currentActivity && currentActivity->HasStore();
}

bool Platform::MySmallAdsCountShow() {
    ++adsCounter;
    // With the counter at 0, the first call gives false and the second true. The counter goes back
    // to 0 only when an advert is requested, so while none is ready, or adverts are removed, every
    // later call passes this test and returns true.
    if (adsCounter < 2) return false;
    if (IsFullScreenSmallReady() && !IsAdsFree()) {
        adsCounter = 0;
        ShowFullScreenSmall();
    }
    return true;
}

void Platform::RegisterOnPurchaseListener(OnPurcasePackageSuccess listener) {
    // Listeners belong to the instance: one registered while Instance() gives null is dropped.
    if (Platform* bridge = Instance()) bridge->onPurcasePackageSuccess.push_back(std::move(listener));
}

void Platform::RegisterFullScreenExitClosedListener(OnFullSCreenExitClosedListener action) {
    // One handler at a time: callers clear it before they show an advertisement.
    onFullSCreenExitClosed = std::move(action);
}

// Tells the listeners that a purchase is over, whether credited, refused or cancelled. Only the
// product name is passed, so the call itself does not say which.
void Platform::EndPurchase(const std::string& skuId) {
    for (const auto& ended : onPurchaseEnded)
        if (ended) ended(skuId);
}

void Platform::OnPurchaseSuccess(const std::string& skuId) {
    engine::Log::info("on purchase success: " + skuId);
    if (skuId.empty()) return;
    const int index = ProductIndex(skuId);
    if (index < 0) {
        engine::Log::warning("purchase callback for an unknown product '" + skuId + "': nothing credited");
        EndPurchase(skuId);
        return;
    }
    // A store's callback credits only what this game asked for and has not been credited
    // yet: a repeated or unasked-for callback changes nothing.
    auto pending = requested_.find(skuId);
    if (pending == requested_.end()) {
        engine::Log::warning("purchase callback for '" + skuId +
                             "', which was not asked for or is already credited: nothing credited");
        EndPurchase(skuId);
        return;
    }
    // Removed before the handlers run, so a repeat of this callback, even from inside a handler,
    // cannot use the same request twice.
    requested_.erase(pending);
    for (const auto& handler : onPurcasePackageSuccess)
        if (handler) handler(skuId);
    // Comes before the save below, so a flag that the layer puts in the current preference store
    // goes out in the same write.
    if (adsFree[static_cast<std::size_t>(index)]) SetAdsFree();
    // The credit reaches the file at once, in one transaction with the rest of the progress.
    if (!engine::Prefs::current().save())
        engine::Log::error("the purchase of '" + skuId + "' is credited but could not be saved yet");
    EndPurchase(skuId);
}

void Platform::OnPurchaseCancelled(const std::string& skuId) {
    engine::Log::info("purchase cancelled: " + skuId);
    // Withdraws the request, so a success that arrives after the cancel is not credited against
    // it.
    if (auto pending = requested_.find(skuId); pending != requested_.end()) requested_.erase(pending);
    EndPurchase(skuId);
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

void Platform::TakeScreenshot(std::function<void()> onStart,
                              std::function<void(const std::string&)> onFinish) {
    // The callbacks are moved into the coroutine's by-value parameters, which live in its frame
    // across the wait; reference parameters could dangle there.
    startRoutine(ScreenshotRoutine(std::move(onStart), std::move(onFinish)));
}

engine::Routine Platform::ScreenshotRoutine(std::function<void()> onStart,
                                            std::function<void(const std::string&)> onFinish) {
    // Runs before the wait, so what onStart changes on screen can show in the saved frame.
    if (onStart) onStart();
    // The frame being made is drawn before it is read.
    co_await engine::WaitFrame{};
    ToastLong("Wait a moment, we are taking a photo..");
    // Named by the time as a file-time number (100 ns steps since 1601-01-01).
    constexpr std::int64_t kSecondsFrom1601To1970 = 11644473600;
    // The offset is added in seconds and the sum then scaled: Unix time 0 gives
    // 116444736000000000.
    const std::int64_t fileTime = (engine::Clock::nowUnix() + kSecondsFrom1601To1970) * 10000000;
    const std::string path = persistentDataPath + "/" + std::to_string(fileTime) + ".png";
    engine::RenderSystem* render = engine::RenderSystem::current();
    // A missing render system counts as a failed save, so both cases reach the warning below.
    const bool saved = render && render->saveScreenshot(path);
    if (saved)
        ToastLong("Photo saved: " + path);
    else
        engine::Log::warning("no screenshot was saved to " + path + " (nothing is drawn here)");
    // Called on success and failure alike; an empty path tells the caller that no photo was saved.
    if (onFinish) onFinish(saved ? path : std::string());
}
