/*
 * Drives an on/off button from a stored setting: a click flips the stored value, passes it to the
 * native layer and redraws the label and sprite. The component keeps no copy of the value, so
 * onEnable reads it afresh and shows a change made elsewhere.
 */
#include "platform/AnalyticsSetting.h"

#include "platform/DesktopNativeLayer.h"
#include "platform/Platform.h"

#include "engine/core/GameObject.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/UIEventListener.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISprite.h"

namespace {
bool On() {
    return engine::Prefs::current().getInt(DesktopNativeLayer::kAnalyticsSettingKey) != 0;
}
} // namespace

void AnalyticsSetting::awake() {
    if (engine::Transform* child = transform().find("Label"))
        label_.reset(child->gameObject().getComponent<engine::UILabel>());
    sprite_.reset(gameObject().getComponent<engine::UISprite>());
    engine::Ref<AnalyticsSetting> self(this);
    auto& listener = engine::UIEventListener::get(gameObject());
    listener.onClick.push_back([self](engine::GameObject&) {
        // The Ref is looked up at each click; when it is empty the click does nothing.
        if (AnalyticsSetting* s = self.get()) s->Toggle();
    });
}

void AnalyticsSetting::onEnable() {
    Show();
}

void AnalyticsSetting::Toggle() {
    const bool on = !On();
    engine::Prefs::current().setInt(DesktopNativeLayer::kAnalyticsSettingKey, on ? 1 : 0);
    engine::Prefs::current().requestSave();
    // Without a native layer the choice is still stored and shown.
    if (Platform::currentActivity)
        Platform::currentActivity->Call(DesktopNativeLayer::kSetAnalyticsMethod, {on});
    Show();
}

void AnalyticsSetting::Show() {
    const bool on = On();
    if (auto* label = label_.get()) label->setText(on ? "ON" : "OFF");
    if (auto* sprite = sprite_.get()) sprite->setSpriteName(on ? "button_3" : "Setting_button");
}
