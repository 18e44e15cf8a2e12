#include "tests/harness/ScenarioHarness.h"

#include "career/GameMenuUI.h"
#include "career/RankingUI.h"
#include "data/PlayerPrefsManager.h"
#include "framework/BackListener.h"
#include "framework/GameData.h"
#include "framework/SceneManager.h"

#include "engine/core/Clock.h"
#include "engine/ui/UIBoxCollider.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISprite.h"

#include <gtest/gtest.h>

namespace {

// Boots through the first scene to the main menu, as at start-up.
void bootToMenu(ScenarioHarness& h) {
    ASSERT_TRUE(h.loadScene("InitiateScene"));
    ASSERT_TRUE(h.stepUntil([&] { return h.activeSceneName() == "MainMenuScene"; }, 60));
    h.step(2);
}

engine::LocalDateTime at(int y, int mo, int d, int h, int mi, int s) {
    engine::LocalDateTime t;
    t.year = y;
    t.month = mo;
    t.day = d;
    t.hour = h;
    t.minute = mi;
    t.second = s;
    return t;
}

TEST(RankingLadder, NinePlacesAroundThePlayer) {
    const struct {
        int player, first;
    } cases[] = {{50, 45}, {6, 1}, {7, 2}, {1, 1}, {95, 90}, {96, 91}, {100, 91}};
    for (const auto& c : cases) {
        auto rows = RankingUI::CalculateCurRankingArray(c.player);
        EXPECT_EQ(rows.front(), c.first) << "place " << c.player;
        EXPECT_EQ(rows.back(), c.first + 8) << "place " << c.player;
    }
}

TEST(RankingLadder, CountdownByTheWallClock) {
    // A challenge at 23:30:00 on 31 December of a leap year (day 366).
    const std::array<int, 5> newYearsEve{2024, 366, 23, 30, 0};
    const struct {
        engine::LocalDateTime now;
        RankingUI::Countdown::Kind kind;
        const char* label;
    } cases[] = {
        {at(2024, 12, 31, 23, 30, 0), RankingUI::Countdown::Kind::Running, "04:00:00"},
        {at(2024, 12, 31, 23, 30, 1), RankingUI::Countdown::Kind::Running, "03:59:59"},
        {at(2025, 1, 1, 0, 31, 0), RankingUI::Countdown::Kind::Running, "02:59:00"},
        {at(2025, 1, 1, 2, 24, 53), RankingUI::Countdown::Kind::Running, "01:05:07"},
        {at(2025, 1, 1, 3, 30, 0), RankingUI::Countdown::Kind::Running, "00:00:00"},
        {at(2025, 1, 1, 3, 30, 1), RankingUI::Countdown::Kind::Unlocked, ""},
        {at(2024, 12, 31, 22, 59, 59), RankingUI::Countdown::Kind::ClockWentBack, ""},
    };
    for (const auto& c : cases) {
        auto r = RankingUI::CountDown(newYearsEve, c.now, 4);
        EXPECT_EQ(r.kind, c.kind) << c.now.hour << ":" << c.now.minute << ":" << c.now.second;
        EXPECT_EQ(r.label, c.label);
    }
    EXPECT_EQ(RankingUI::DayOfYear(at(2024, 12, 31, 0, 0, 0)), 366);
    EXPECT_EQ(RankingUI::DayOfYear(at(2025, 3, 1, 23, 59, 0)), 60);
}

// A challenge locks the ladder for four hours across a restart, and a clock set back
// before the challenge restarts the wait from the new time.
TEST(RankingLadder, LockSurvivesARestartAndAClockSetBack) {
    ScenarioHarness h;
    GameMenuUI::isFirstIN = true;
    const std::int64_t start = engine::Clock::toUnix(at(2026, 6, 10, 14, 0, 0));
    engine::Clock::setNowForTesting(start);
    bootToMenu(h);
    PlayerPrefsManager::ArenaButtonState(2);
    PlayerPrefsManager::playerRanking(50);
    PlayerPrefsManager::hasSaleFirstShow(true); // no sale offer over the menu
    ASSERT_TRUE(h.loadScene("MainMenuScene"));
    h.step(2);
    ASSERT_TRUE(h.click("UI Root/MainMenu_Panel/Ranking_Button"));
    auto* ladder = h.component<RankingUI>("UI Root/Ranking_Parent");
    ASSERT_NE(ladder, nullptr);
    EXPECT_EQ(ladder->curRanking().front(), 45);
    // The player's own row (the sixth) has no challenge button; the others challenge.
    EXPECT_EQ(
        h.find("UI Root/Ranking_Parent/Ranking_ScrollView/Ranking_Collider/Info_Sprite_5/Chanllenge_Button"),
        nullptr);
    ASSERT_TRUE(h.click(
        "UI Root/Ranking_Parent/Ranking_ScrollView/Ranking_Collider/Info_Sprite_2/Chanllenge_Button"));
    EXPECT_EQ(GameData::gameMode, GameMode::Ranking);
    EXPECT_EQ(GameData::rankingLevel, 47);
    EXPECT_FALSE(PlayerPrefsManager::canChallengeRanking());
    ASSERT_TRUE(h.stepUntil([&] { return h.activeSceneName() == "FightingScene"; }, 120));

    // Back from the ranking bout, the ladder opens again by itself.
    GameData::isShowArena = true;
    SceneManager::Instance().LoadScene("MainMenuScene");
    ASSERT_TRUE(h.stepUntil([&] { return h.activeSceneName() == "MainMenuScene"; }, 120));
    h.step(2);
    EXPECT_NE(h.find("UI Root/Ranking_Parent"), nullptr);
    EXPECT_FALSE(GameData::isShowArena);

    // An hour and a half later, after a restart: locked, with the clock counting.
    h.restart();
    GameMenuUI::isFirstIN = true;
    engine::Clock::setNowForTesting(start + 90 * 60);
    bootToMenu(h);
    ASSERT_TRUE(h.click("UI Root/MainMenu_Panel/Ranking_Button"));
    h.step();
    const std::string row =
        "UI Root/Ranking_Parent/Ranking_ScrollView/Ranking_Collider/Info_Sprite_0/Chanllenge_Button";
    ASSERT_NE(h.find(row), nullptr);
    EXPECT_FALSE(h.component<engine::UIBoxCollider>(row)->enabled());
    EXPECT_EQ(h.component<engine::UISprite>(row)->spriteName(), "taskButton_2");
    auto* clock =
        h.component<engine::UILabel>("UI Root/Ranking_Parent/TitleBackGround_Sprite/Clock_Sprite/Time_Label");
    ASSERT_NE(clock, nullptr);
    EXPECT_EQ(clock->text(), "02:30:00");

    // The clock set back an hour before the challenge: the four hours start again from there.
    engine::Clock::setNowForTesting(start - 3600);
    h.step(2);
    EXPECT_EQ(clock->text(), "04:00:00");
    engine::Clock::setNowForTesting(start - 3600 + 4 * 3600 + 1);
    h.step();
    EXPECT_TRUE(PlayerPrefsManager::canChallengeRanking());
    EXPECT_EQ(h.find("UI Root/Ranking_Parent/TitleBackGround_Sprite/Clock_Sprite"), nullptr);
    EXPECT_TRUE(h.component<engine::UIBoxCollider>(row)->enabled());

    // The back key closes the ladder and the menu takes buttons again.
    h.tapKey(engine::kBackKey);
    h.step(2);
    EXPECT_EQ(h.find("UI Root/Ranking_Parent"), nullptr);
    EXPECT_TRUE(BackListener::backStack.empty());
    engine::Clock::setNowForTesting(std::nullopt);
}

} // namespace
