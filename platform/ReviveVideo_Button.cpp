/*
 * Sets up the revive button's sprites, handlers and ready state, or destroys its object when
 * rewarded videos cannot be shown, and forwards a watched video to RevivePlayer.
 */
#include "platform/ReviveVideo_Button.h"

#include "platform/Platform.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

void ReviveVideo_Button::start() {
    if (!Platform::CanShowZentuAds()) {
        gameObject().world().destroy(&gameObject());
        return;
    }
    look.Add(gameObject(), "", "Down_button1", "Down_button2");
    look.Add(gameObject(), "Video_Sprite", "video", "video2");
    look.Add(gameObject(), "Free_Sprite", "free", "free2");
    look.Add(gameObject(), "Revive_Sprite", "revive_1", "revive_2");
    Listen();
    ListenForReady();
    UpdateButtonState(Platform::IsZentuAdsReady());
}

void ReviveVideo_Button::onDestroy() {
    StopListeningForReady();
}

void ReviveVideo_Button::OnZentuAdsSuccess() {
    // The hook is empty until a fight scene wires it, and calling an empty std::function throws.
    if (RevivePlayer) RevivePlayer();
}
