#include "tests/harness/ScenarioHarness.h"

#include "data/PlayerPrefsManager.h"
#include "framework/GameData.h"

#include <gtest/gtest.h>

namespace {

// A new player clicks Play on the main menu: the city map opens, as after the guided
// first bout.
TEST(MainMenuPlay, OpensTheCityMap) {
    ScenarioHarness h;
    ASSERT_TRUE(h.loadScene("InitiateScene"));
    h.step(2);
    ASSERT_EQ(h.activeSceneName(), "MainMenuScene");
    ASSERT_TRUE(PlayerPrefsManager::NewbieGuide_1());
    GameData::gameMode = GameMode::Time;
    GameData::CurCityID = 4;
    ASSERT_TRUE(h.click("UI Root/MainMenu_Panel/Play_Button"));
    ASSERT_TRUE(h.stepUntil([&] { return h.activeSceneName() == "GameMenuScene"; }, 60));
    EXPECT_EQ(GameData::CurCityID, 1);
    EXPECT_EQ(GameData::Level, 1);
    EXPECT_FALSE(PlayerPrefsManager::NewbieGuide_1());
}

} // namespace
