// The fight's model (scores, the reward of a won bout) and the 3D score digit.
#include "bout/FightModel.h"
#include "bout/ScoreShow.h"
#include "data/PlayerPrefsManager.h"
#include "engine/render/Material.h"
#include "framework/GameData.h"
#include "tests/harness/ScenarioHarness.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

// Every setter call raises the event with both current scores, even when the value does not
// change: the second EnemyScore(1) adds another {2, 1}.
TEST(FightModel, EverySetterRaisesBothScoresPlayerFirst) {
    FightModel model;
    model.InitiateName();
    EXPECT_EQ(model._name, "FightUI");
    std::vector<std::pair<int, int>> seen;
    model.E_ScoreUpdate.Add([&](int p, int e) { seen.emplace_back(p, e); });
    model.PlayerScore(2);
    model.EnemyScore(1);
    model.EnemyScore(1);
    EXPECT_EQ(seen, (std::vector<std::pair<int, int>>{{2, 0}, {2, 1}, {2, 1}}));
    EXPECT_EQ(model.curRound(), 1);
}

// One row holds the bout's settings, the stored progress before the win and the expected payment.
// Gold and diamonds are amounts added to the starting balances, not final balances.
struct RewardCase {
    const char* name;
    GameMode mode;
    int city, level, round;
    bool afterTutorial;
    // A lower number is a better place: 40 against a stored 50 pays 10 gold and 10 diamonds and
    // stores 40, while an equal 50 pays nothing.
    int rankingLevel, playerRanking;
    int gold;     // paid as gold
    int diamonds; // paid as diamonds
    int rankingAfter;
};

class FightModelReward : public ::testing::TestWithParam<RewardCase> {};

// With an argument the preference functions store, without one they read. For city 2, level 3 in
// regular mode the third price, 150, is paid, so the balance goes from 100 to 250. With the
// tutorial flag set, city 2, level 4 pays 60 instead of its 180.
TEST_P(FightModelReward, PaysTheModesReward) {
    const RewardCase& c = GetParam();
    ScenarioHarness h;
    GameData::gameMode = c.mode;
    GameData::CurCityID = c.city;
    GameData::Level = c.level;
    GameData::rankingLevel = c.rankingLevel;
    PlayerPrefsManager::playerRanking(c.playerRanking);
    PlayerPrefsManager::NewbieGuide_2(c.afterTutorial);
    PlayerPrefsManager::Gold(100);
    PlayerPrefsManager::Diamond(5);
    FightModel model;
    model.curRound(c.round);
    // Starts at -1 so that a Win that never writes its out parameter fails even in the rows that
    // pay 0.
    int gold = -1;
    model.Win(gold);
    EXPECT_EQ(gold, c.gold);
    EXPECT_EQ(PlayerPrefsManager::Gold(), 100 + c.gold);
    EXPECT_EQ(PlayerPrefsManager::Diamond(), 5 + c.diamonds);
    EXPECT_EQ(PlayerPrefsManager::playerRanking(), c.rankingAfter);
    // Holds for every row: the win that uses up the tutorial reward also clears its flag, so the
    // next win is paid normally.
    EXPECT_FALSE(PlayerPrefsManager::NewbieGuide_2());
}

// City 1 pays 60 80 90 100 120 140, city 2 100 120 150 180 200 220 (CSV_City).
INSTANTIATE_TEST_SUITE_P(
    Rewards, FightModelReward,
    ::testing::Values(
        RewardCase{"Regular_City2_Level3", GameMode::Regular, 2, 3, 1, false, 100, 50, 150, 0, 50},
        RewardCase{"Time_City1_Level1", GameMode::Time, 1, 1, 1, false, 100, 50, 60, 0, 50},
        RewardCase{"AfterTutorial_AnyLevel", GameMode::Regular, 2, 4, 1, true, 100, 50, 60, 0, 50},
        RewardCase{"Championship_Round2_PaysNothing", GameMode::ChampionShip, 2, 6, 2, false, 100, 50, 0, 0,
                   50},
        RewardCase{"Championship_Final", GameMode::ChampionShip, 2, 6, 4, false, 100, 50, 220, 0, 50},
        RewardCase{"Ranking_BetterPlace", GameMode::Ranking, 1, 1, 1, false, 40, 50, 10, 10, 40},
        RewardCase{"Ranking_SamePlace", GameMode::Ranking, 1, 1, 1, false, 50, 50, 0, 0, 50},
        RewardCase{"MissingCity_PaysNothing", GameMode::Regular, 42, 1, 1, false, 100, 50, 0, 0, 50}),
    [](const ::testing::TestParamInfo<RewardCase>& info) { return std::string(info.param.name); });

// The expected offsets fit a grid four cells wide, with steps of 0.25 across and 0.33 down from
// 0.99. For 5, column 5 % 4 = 1 gives x 0.25 and row 5 / 4 = 1 gives y 0.66; 11 lands in column 3,
// row 2, at 0.75 and 0.33.
TEST(ScoreShow, SelectsTheDigitCellAndWhitensTheMaterial) {
    auto mat = std::make_shared<engine::Material>("PlayerScore");
    // Neither white nor opaque, so the later check proves that all four channels are written.
    mat->color = glm::vec4(0.2f, 0.3f, 0.4f, 0.5f);
    ScoreShow::ScoreChange(5, mat);
    EXPECT_FLOAT_EQ(mat->mainTextureOffset().x, 0.25f);
    EXPECT_FLOAT_EQ(mat->mainTextureOffset().y, 0.66f);
    EXPECT_EQ(mat->color, glm::vec4(1.f));
    ScoreShow::ScoreChange(0, mat);
    EXPECT_FLOAT_EQ(mat->mainTextureOffset().x, 0.f);
    EXPECT_FLOAT_EQ(mat->mainTextureOffset().y, 0.99f);
    ScoreShow::ScoreChange(11, mat);
    EXPECT_FLOAT_EQ(mat->mainTextureOffset().x, 0.75f);
    EXPECT_FLOAT_EQ(mat->mainTextureOffset().y, 0.33f);
    ScoreShow::ScoreChange(3, nullptr); // nothing to show on
}

} // namespace
