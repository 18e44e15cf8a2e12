/*
 * Taps its way through the menus by feeding pointer events into the engine's input, as a frame
 * system that runs in the input phase. Once a pause has run out, inputPhase asks for one control
 * that suits the active scene, and Tap presses it at its screen position. The next input phase
 * releases the pointer at the same point and starts a new pause. Nothing is planned ahead: each
 * choice is read afresh from the scene, the controllers and the stored progress, so a tap that
 * changed nothing is simply tried again.
 */
#include "app/CareerAutoplay.h"

#include "app/ScreenTap.h"
#include "bout/FightView.h"
#include "bout/GameFinishUI.h"
#include "career/GameMenuController.h"
#include "data/PlayerPrefsManager.h"
#include "economy/EquipmentController.h"
#include "framework/GameData.h"
#include "framework/GuideState.h"
#include "framework/LevelState.h"
#include "framework/MVCName.h"
#include "framework/MVC_MainController.h"
#include "framework/SceneName.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"

// Later levels overwrite best, while the strict comparison keeps the earliest level among equals
// in fewest. With levels 1 to 3 open and stars 3, 0, 0 the answer is 3; with 3, 1, 1 it is 2.
// Starting fewestStars at 4 lets a level with three stars still be chosen.
int CareerAutoplay::NextLevel(int city) {
    int fewest = 0;
    int fewestStars = 4;
    int best = 0;
    for (int level = 1; level <= 6; ++level) {
        if (PlayerPrefsManager::GetAllLevelState(city, level) == static_cast<int>(LevelState::Lock)) continue;
        const int stars = PlayerPrefsManager::GetLevelStarCountState(city, level);
        if (stars == 0) best = level;
        if (stars < fewestStars) {
            fewestStars = stars;
            fewest = level;
        }
    }
    return best ? best : fewest;
}

void CareerAutoplay::sceneLoaded(const std::string&) {
    readyAt_ = engine::Time::unscaledTime() + kPause;
    phase_ = 0;
}

std::string CareerAutoplay::Choose() const {
    const std::string& scene = engine::Engine::instance().world().activeSceneName();
    if (scene == SceneName::FightingScene && GameData::gameMode == GameMode::ChampionShip) {
        const std::string path = ChooseInChampionship();
        // When no championship control is up, a full career falls through to the result screen
        // below, while the championship reach stops here and taps nothing.
        if (!path.empty() || reach_ == Reach::Championship) return path;
    }
    if (reach_ == Reach::Championship) return {};
    if (scene == SceneName::MainMenuScene) return "Play_Button";
    if (scene == SceneName::FightingScene) {
        auto* result = engine::Engine::instance().world().findObjectOfType<GameFinishUI>();
        // The way home is not tapped until the star award has finished; until then the empty path
        // makes inputPhase ask again.
        if (!result || !result->StarAwardDone()) return {};
        return "NormalGameFinish_Sprite/Home_Button";
    }
    if (scene != SceneName::GameMenuScene) return {};
    // Pop-ups come before the map's own controls, and the information panel before the chests and
    // levels.
    if (ScreenTap::Tappable("RateBackGround_Sprite/Close_Button"))
        return "RateBackGround_Sprite/Close_Button";
    if (ScreenTap::Tappable("RewardPopUp/Continue_Button")) return "RewardPopUp/Continue_Button";
    auto* map = MVC_MainController::Instance().GetController<GameMenuController>(MVCName::GameMenu);
    if (!map) return {};
    if (map->infoObj && map->infoObj->activeInHierarchy()) return "Information_Sprite/Start_Button";
    if (map->isForceGuideNow &&
        PlayerPrefsManager::EquipLevelUpGuideState() == static_cast<std::int32_t>(GuideState::Guide) &&
        ScreenTap::Tappable("Guide_Panel/GuideEquip_Button"))
        return "Guide_Panel/GuideEquip_Button";
    if (map->isForceGuideNow &&
        PlayerPrefsManager::ChestGuideState() == static_cast<std::int32_t>(GuideState::Guide))
        return "Chest_0";
    for (int i = 0; i < 3; ++i)
        if (map->chestStates[static_cast<std::size_t>(i)] == GameMenuController::ChestState::CanGet)
            return "Chest_" + std::to_string(i);
    const int level = NextLevel(GameData::CurCityID);
    return level ? "LevelButton_Parent/Level_" + std::to_string(level) : std::string();
}

std::string CareerAutoplay::ChooseInChampionship() {
    if (ScreenTap::Tappable("Championship_Panel/Background")) return "Championship_Panel/Background";
    if (ScreenTap::Tappable("ChampionShip_Sprite/Next_Button")) return "ChampionShip_Sprite/Next_Button";
    if (ScreenTap::Tappable("Revive/Revive_Button")) {
        // Holding exactly the price is enough to revive.
        const bool pays = PlayerPrefsManager::Diamond() >= FightView::kRevivePrice;
        return pays ? "Revive/Revive_Button" : "Revive/No_Button";
    }
    return {};
}

engine::GameObject* CareerAutoplay::ChooseInEquipment() const {
    auto* equipment = MVC_MainController::Instance().GetController<EquipmentController>(MVCName::Equipment);
    if (!equipment) return nullptr;
    auto shown = [](engine::GameObject* g) { return g && g->activeInHierarchy(); };
    if (equipment->isGuideUpgrade) {
        // The confirm arrow is tested first, so an open confirmation is answered before the
        // upgrade button is considered again.
        if (shown(equipment->upgradeConfirmArrow)) return equipment->upgradeConfirmButton;
        if (shown(equipment->upgradeArrow)) return equipment->upgradeButtonObj;
    }
    // A question the guide left open (too little gold for the upgrade) is declined.
    if (engine::GameObject* no = ScreenTap::FindBySuffix("Skip_Sprite/No_Button"); shown(no)) return no;
    return equipment->backButton;
}

void CareerAutoplay::Tap(const std::string& path) {
    if (engine::GameObject* object = ScreenTap::FindBySuffix(path)) Tap(*object);
}

void CareerAutoplay::Tap(engine::GameObject& object) {
    std::string why;
    // Neither phase_ nor readyAt_ has changed at this point, so the choice is repeated on the next
    // input phase without a new pause.
    if (!ScreenTap::Locate(object, at_, why)) return; // not ready yet
    engine::Input::current().pushPointerMove(at_);
    engine::Input::current().pushPointerButton(0, true, at_);
    phase_ = 1;
}

void CareerAutoplay::inputPhase() {
    const double now = engine::Time::unscaledTime();
    // A pending release goes out before the pause is checked, and the pause counts from the
    // release, not from the press.
    if (phase_ == 1) {
        engine::Input::current().pushPointerButton(0, false, at_);
        phase_ = 0;
        readyAt_ = now + kPause;
        return;
    }
    if (now < readyAt_) return;
    if (reach_ == Reach::Career && engine::Engine::instance().world().activeSceneName() == "EquipmentScene") {
        if (engine::GameObject* object = ChooseInEquipment()) Tap(*object);
        return;
    }
    const std::string path = Choose();
    if (!path.empty()) Tap(path);
}
