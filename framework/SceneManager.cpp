/*
 * Sends a scene change through the loading scene, which reads the destination from targetName, and
 * resets the daily counters on the way.
 */
#include "framework/SceneManager.h"

#include "data/PlayerPrefsManager.h"
#include "framework/MVC_MainController.h"
#include "framework/SceneName.h"

#include "engine/core/Engine.h"

void SceneManager::LoadScene(const std::string& name) {
    GoToLoadingScene();
    targetName = name;
    MVC_MainController::Instance().ClearMVCInfo();
    int days = PlayerPrefsManager::HowManyDaysSpend();
    // Only a larger day number resets; an equal or smaller one leaves the stored day and both
    // counters alone.
    if (days > PlayerPrefsManager::DaysSpend()) {
        PlayerPrefsManager::DaysSpend(days);
        PlayerPrefsManager::SalePopTimesInEquipmentScene(0);
        PlayerPrefsManager::DoubleBonusCount(0);
    }
}

void SceneManager::GoToLoadingScene() {
    engine::Engine::instance().scenes().loadScene(SceneName::LoadingScene);
}
