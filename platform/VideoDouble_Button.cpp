/*
 * Offers one doubling of a finished bout's reward. start destroys the button unless the doubling
 * check passes, so the handlers are set up with a video already ready. After the video the result
 * screen is found by climbing the hierarchy, and the use is counted and saved before the button
 * hides.
 */
#include "platform/VideoDouble_Button.h"

#include "bout/GameFinishUI.h"
#include "data/PlayerPrefsManager.h"
#include "platform/Platform.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

bool VideoDouble_Button::CanShowDoubleBtn() {
    // With kMaxPerDay at 6, counts 0 to 5 pass and the sixth doubling closes the check.
    return Platform::CanShowZentuAds() && Platform::IsZentuAdsReady() &&
           PlayerPrefsManager::DoubleBonusCount() < kMaxPerDay;
}

void VideoDouble_Button::start() {
    if (!CanShowDoubleBtn()) {
        gameObject().world().destroy(&gameObject());
        return;
    }
    look.Add(gameObject(), "", "video_button", "video_button2");
    look.Add(gameObject(), "Video_Sprite", "video", "video2");
    look.Add(gameObject(), "Double_Sprite", "Double", "Double2");
    Listen();
}

void VideoDouble_Button::OnZentuAdsSuccess() {
    // The result screen is three levels up this button's hierarchy.
    engine::Transform* at = &transform();
    for (int i = 0; i < 3 && at; ++i)
        at = at->parent();
    GameFinishUI* result = at ? at->gameObject().getComponent<GameFinishUI>() : nullptr;
    if (result) result->DoubleReward();
    PlayerPrefsManager::DoubleBonusCount(PlayerPrefsManager::DoubleBonusCount() + 1);
    PlayerPrefsManager::SaveProgress();
    if (result) result->SetCashLabelToMid();
    gameObject().setActive(false);
}
