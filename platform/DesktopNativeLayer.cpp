#include "platform/DesktopNativeLayer.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Gui.h"

namespace {
std::string Text(const std::vector<NativeLayer::Value>& args, std::size_t i) {
    if (i >= args.size()) return "";
    const std::string* text = std::get_if<std::string>(&args[i]);
    return text ? *text : "";
}
bool Flag(const std::vector<NativeLayer::Value>& args, std::size_t i) {
    if (i >= args.size()) return false;
    const bool* flag = std::get_if<bool>(&args[i]);
    return flag && *flag;
}
} // namespace

DesktopNativeLayer::DesktopNativeLayer(engine::Prefs& prefs) : DesktopNativeLayer(prefs, Options{}) {}

DesktopNativeLayer::DesktopNativeLayer(engine::Prefs& prefs, Options options)
    : prefs_(prefs), calendar_(prefs) {
    Configure(std::move(options));
}

void DesktopNativeLayer::Configure(Options options) {
    options_ = std::move(options);
    analytics_.Open(options_.dataDir, options_.analytics);
    store_ = options_.sandboxStore ? std::make_unique<SandboxStore>() : nullptr;
    notifier_ = std::make_unique<DesktopNotifier>(options_.desktopNotifications);
}

bool DesktopNativeLayer::Chosen(const engine::Prefs& prefs, const std::string& nativeOption) {
    if (!nativeOption.empty()) return nativeOption != "none";
    return prefs.getString(kNativeSettingKey) != "none";
}

bool DesktopNativeLayer::AnalyticsChosen(const engine::Prefs& prefs, const std::string& analyticsOption) {
    if (!analyticsOption.empty()) return analyticsOption == "on";
    return prefs.getInt(kAnalyticsSettingKey) != 0;
}

void DesktopNativeLayer::Call(const std::string& method, const std::vector<Value>& args) {
    if (method == "internalBilling") {
        if (store_)
            store_->Ask(Text(args, 0));
        else
            engine::Log::info("purchases are not available on this device: " + Text(args, 0));
    } else if (method == "setAdsFree") {
        prefs_.setInt(kAdsFreeKey, Flag(args, 0) ? 1 : 0);
        prefs_.requestSave();
    } else if (method == "flurryLogEventMap") {
        // No advert is ever shown here, so none is counted.
        if (Text(args, 0) != "ad") analytics_.Write(Text(args, 0), Text(args, 1), Text(args, 2));
    } else if (method == "flurryLogEvent") {
        analytics_.Write("", Text(args, 0), "");
    } else if (method == "internalSetBonusCount") {
        calendar_.Take();
    } else if (method == "showToastLong" || method == "showToastShort") {
        ShowToast(Text(args, 0), method == "showToastLong" ? kToastLongSeconds : kToastShortSeconds);
    } else if (method == "setNotificationStatus") {
        prefs_.setInt(kNotificationKey, Flag(args, 0) ? 1 : 0);
        prefs_.requestSave();
    } else if (method == "setNotificationAlarm") {
        if (prefs_.getInt(kNotificationKey, 1) == 0) return;
        // Today's bonus taken: the reminder is for tomorrow's; otherwise today's waits.
        notifier_->Show("Fencing", Flag(args, 0) ? "A new daily bonus is waiting for you tomorrow."
                                                 : "Your daily bonus is waiting: come back and take it!");
    } else if (method == "internalRating") {
        ShowToast("Thank you for playing! Ratings are given in your desktop's software centre.",
                  kToastLongSeconds);
    } else if (method == "internalMoreGames") {
        ShowToast("No other games are offered on this device.", kToastShortSeconds);
    } else if (method == kSetAnalyticsMethod) {
        analytics_.Open(options_.dataDir, Flag(args, 0));
    } else if (method == "shareImage") {
        engine::Log::info("photo kept at " + Text(args, 0));
    }
    // Billing set-up, advertising, the feature view and the fake loading screen: nothing
    // to do on the desktop.
}

std::optional<NativeLayer::Value> DesktopNativeLayer::Ask(const std::string& method) {
    if (method == "internalIsAdsFree") return prefs_.getInt(kAdsFreeKey) != 0;
    if (method == "internalGetBonusCount") return std::int32_t{calendar_.BonusCount()};
    if (method == "internalGetBonusAlreadyGet") return std::int32_t{calendar_.AlreadyGot()};
    if (method == "isNotificationOn") return prefs_.getInt(kNotificationKey, 1) != 0;
    if (method == "getModel") return std::string("desktop");
    // Adverts (never ready or showing), rewarded videos (none), network (available),
    // start-up wait and the rest: the fallbacks.
    return std::nullopt;
}

void DesktopNativeLayer::ShowToast(const std::string& text, double seconds) {
    engine::Log::info("toast: " + text);
    // One at a time, as on a phone: a new toast replaces what is on screen.
    toasts_.clear();
    toasts_.push_back({text, engine::Time::unscaledTime() + seconds});
}

void DesktopNativeLayer::guiPhase() {
    const double now = engine::Time::unscaledTime();
    while (!toasts_.empty() && toasts_.front().until <= now)
        toasts_.pop_front();
    if (toasts_.empty()) return;
    const float width = static_cast<float>(engine::Screen::width());
    const float height = static_cast<float>(engine::Screen::height());
    const int fontSize = height < 500.f ? 16 : 22;
    // Centred near the bottom, as a phone shows it: the text's width is estimated from the
    // font size (labels here are drawn from their top-left corner).
    const std::string& text = toasts_.front().text;
    const float textWidth = std::min(width - 40.f, 0.56f * static_cast<float>(fontSize * text.size()));
    const glm::vec4 rect((width - textWidth) * 0.5f, height - 1.7f * static_cast<float>(fontSize),
                         textWidth + 20.f, 1.6f * static_cast<float>(fontSize));
    // A dark shadow under light text keeps it legible over any screen.
    engine::Gui::label(rect + glm::vec4(2.f, 2.f, 0.f, 0.f), text, glm::vec4(0.f, 0.f, 0.f, 1.f), fontSize);
    engine::Gui::label(rect, text, glm::vec4(1.f, 1.f, 0.85f, 1.f), fontSize);
}

void DesktopNativeLayer::sceneLoaded(const std::string&) {
    if (store_) store_->SceneChanged();
}
