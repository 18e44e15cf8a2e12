/*
 * Gives kReward gold for a watched video and passes the change to the gold displays it knows.
 * start resolves these once: the shop from the hierarchy or by name, and one view picked by the
 * active scene. CanPlay is asked again at each press and click, so guidance that begins later
 * still blocks the video.
 */
#include "platform/Video_Button.h"

#include "career/GameMenuView.h"
#include "data/PlayerPrefsManager.h"
#include "economy/EquipmentView.h"
#include "economy/ShopManager.h"
#include "framework/GuideState.h"
#include "framework/MVCName.h"
#include "framework/MVC_MainController.h"
#include "framework/SceneName.h"
#include "platform/Platform.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/World.h"

namespace {
// The preferences return the state as an integer, so the enum value is cast for the comparison.
bool InGuide(std::int32_t state) {
    return state == static_cast<std::int32_t>(GuideState::Guide);
}
} // namespace

void Video_Button::start() {
    if (!Platform::CanShowZentuAds()) {
        gameObject().world().destroy(&gameObject());
        return;
    }
    look.Add(gameObject(), "", "video_button", "video_button2");
    look.Add(gameObject(), "Video_Sprite", "video", "video2");
    look.SetLabel(gameObject(), "Count_Label");
    Listen();
    // The shop at the root of this button's hierarchy, when the button is one of its own.
    engine::Transform* root = &transform();
    while (root->parent())
        root = root->parent();
    if (auto* own = root->gameObject().getComponent<ShopManager>()) shop.reset(own);
    // A button outside the shop's own hierarchy still updates the shop found by its object name.
    if (!shop.get())
        if (engine::GameObject* found = gameObject().world().find(ShopManager::kObjectName))
            shop.reset(found->getComponent<ShopManager>());
    const std::string scene =
        engine::Engine::exists() ? engine::Engine::instance().scenes().activeSceneName() : std::string();
    // At most one view is set; the other stays null and is skipped when the reward arrives.
    if (scene == SceneName::GameMenuScene)
        gameMenuView = MVC_MainController::Instance().GetView<GameMenuView>(MVCName::GameMenu);
    else if (scene == SceneName::EquipmentScene)
        equipmentView = MVC_MainController::Instance().GetView<EquipmentView>(MVCName::Equipment);
    ListenForReady();
    UpdateButtonState(Platform::IsZentuAdsReady());
}

void Video_Button::onDestroy() {
    StopListeningForReady();
}

bool Video_Button::CanPlay() const {
    return VideoButtonBase::CanPlay() && !InGuide(PlayerPrefsManager::EquipLevelUpGuideState()) &&
           !InGuide(PlayerPrefsManager::ChestGuideState());
}

void Video_Button::OnZentuAdsSuccess() {
    const int before = PlayerPrefsManager::Gold();
    const int after = PlayerPrefsManager::AddGold(kReward);
    // Saved before the displays run their update, so storing the gold does not wait on them.
    PlayerPrefsManager::SaveProgress();
    if (gameMenuView) gameMenuView->UpdateDataDynamic(before, after);
    if (equipmentView) equipmentView->UpdateDataDynamic(before, after);
    if (ShopManager* open = shop.get(); open && open->IsShopShowing()) open->UpdateCashDynamic(before, after);
}
