#pragma once

#include "tests/harness/ScenarioHarness.h"

#include "economy/EquipmentController.h"
#include "economy/EquipmentModel.h"
#include "economy/EquipmentView.h"
#include "economy/ShopManager.h"

#include "data/PlayerPrefsManager.h"
#include "engine/core/Clock.h"
#include "framework/FirstSceneController.h"
#include "framework/GuideState.h"
#include "framework/MVC_MainController.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

// The equipment scene after the usual start-up, with the store prepared before the scene
// starts (gold, diamonds, suits, levels, guide state).
class EquipmentFixture : public ::testing::Test {
protected:
    static inline const std::string kRoot = "UI Root/";
    static inline const std::string kBoard = "UI Root/EquipmentBackBord_Sprite/";
    static inline const std::string kUpgrade = kBoard + "Updat\x01" + "e_Button";
    static inline const std::string kPopUp = "UI Root/Panel_1/Upgrade_PopUp/";

    void TearDown() override {
        FirstSceneController::firstTarget.clear();
        engine::Clock::setNowForTesting(std::nullopt);
    }

    // Boots, runs `prepare` on the fresh store, then opens the equipment scene.
    void Open(const std::function<void()>& prepare = {}) {
        ASSERT_TRUE(h.loadScene("InitiateScene"));
        h.step(2);
        // No sale pop-up in the way unless a test asks for it.
        PlayerPrefsManager::SalePopTimesInEquipmentScene(5);
        if (prepare) prepare();
        ASSERT_TRUE(h.loadScene("EquipmentScene"));
        h.step(2);
        controller = MVC_MainController::Instance().GetController<EquipmentController>("Equipment");
        ASSERT_NE(controller, nullptr);
        shop = controller->shopManager;
    }

    // Taps a control of the scene by path; fails the test when it cannot be tapped.
    void Tap(const std::string& path) { ASSERT_TRUE(h.click(path)) << path; }
    void ViewSuit(int suit) { Tap("UI Root/Button_500/Suit_" + std::to_string(suit)); }
    bool Shown(const std::string& path) { return h.find(path) != nullptr; }

    ScenarioHarness h;
    EquipmentController* controller = nullptr;
    ShopManager* shop = nullptr;
};
