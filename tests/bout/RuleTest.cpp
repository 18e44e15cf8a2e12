// The four bout rules, driven as the referee drives them: scores over time against the
// bout clock, and what each rule answers (done, winner, stars).
#include "bout/AttackOnceRule.h"
#include "bout/ChampionShipRule.h"
#include "bout/FightModel.h"
#include "bout/Judgment.h"
#include "bout/RegularRule.h"
#include "bout/TimeRule.h"
#include "framework/GameData.h"
#include "framework/MVC_MainController.h"
#include "framework/MyTimer.h"
#include "tests/bout/BoutTestDoubles.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <typeinfo>
#include <vector>

namespace {

// One look of the referee at the bout: the clock and both scores as set, then the two answers
// expected. While the bout is open, win is expected to be false.
struct Moment {
    float timeLeft; // seconds left on the clock
    int player;
    int enemy;
    bool done;
    bool win;
};

// A bout told as moments in order. They all run on one rule object, so a tie at time-out in one
// moment can be broken in the next.
struct RuleCase {
    std::string name;
    GameMode mode;
    float length;
    std::vector<Moment> moments;
    // Stars once the last moment decided a win; nothing for a loss or an open bout.
    std::optional<int> stars;
};

// GoogleTest prints a failing parameter with this operator, found because it shares the namespace
// of RuleCase. Without it the output would be a dump of raw bytes.
std::ostream& operator<<(std::ostream& os, const RuleCase& c) {
    return os << c.name;
}

// The scores travel through a FightModel registered with the shared MVC_MainController. That
// registry outlives a test, so it is cleared before and after each one.
class RuleTable : public ::testing::TestWithParam<RuleCase> {
protected:
    void SetUp() override {
        MVC_MainController::Instance().ClearMVCInfo();
        model = MVC_MainController::Instance().RegisterModel<FightModel>();
    }
    void TearDown() override { MVC_MainController::Instance().ClearMVCInfo(); }

    std::shared_ptr<FightModel> model;
};

TEST_P(RuleTable, DecidesTheBoutAndCountsTheStars) {
    const RuleCase& c = GetParam();
    // Declared before the referee, which holds a plain pointer to it, so the clock is destroyed
    // last.
    MyTimer timer;
    timer.SetLength(c.length);
    Judgment referee;
    // The clock is handed over before SetRule, since a rule takes its clock when it is built, as
    // RegularRule does in the test further down.
    referee.myTimer = &timer;
    referee.SetRule(c.mode);
    ASSERT_TRUE(referee.curRule);
    referee.curRule->InitiateRuleState();

    bool done = false;
    bool win = false;
    for (std::size_t i = 0; i < c.moments.size(); ++i) {
        const Moment& m = c.moments[i];
        // The remaining time is written straight in, so no real time passes. Negative values stand
        // for play that goes on after time-out.
        timer.timeLength = m.timeLeft;
        model->PlayerScore(m.player);
        model->EnemyScore(m.enemy);
        win = true; // the rule must write it either way
        done = referee.curRule->IsGameDone(win);
        EXPECT_EQ(done, m.done) << "moment " << i;
        EXPECT_EQ(win, m.win) << "moment " << i;
    }
    // Stars are asked for once, after the last moment, and the ASSERT makes sure the bout ended in
    // a win first.
    if (c.stars) {
        ASSERT_TRUE(done && win);
        EXPECT_EQ(referee.curRule->StarCountCalculate(), *c.stars);
    }
}

const GameMode R = GameMode::Regular;
const GameMode T = GameMode::Time;
const GameMode A = GameMode::AttackOnce;

// In the Regular wins the stars are 3 less the enemy's touches: 3-1 gives 2, and 1-0 at time-out
// gives 3. A lead decides at 0.9 or 0.5 seconds left but not at 1.5. For a single touch in 60
// seconds, 50.5 left is 9.5 used, counted as 10 for 3 stars, while 49.5 left counts as 11 for 2.
// The closing lambda names each case, so names must be unique and hold just letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Rules, RuleTable,
    ::testing::Values(
        // Three touches.
        RuleCase{"Regular_3_0", R, 180, {{170, 1, 0, false, false}, {150, 3, 0, true, true}}, 3},
        RuleCase{"Regular_3_1", R, 180, {{150, 3, 1, true, true}}, 2},
        RuleCase{"Regular_3_2", R, 180, {{150, 3, 2, true, true}}, 1},
        RuleCase{
            "Regular_2_3_Loss", R, 180, {{150, 2, 2, false, false}, {140, 2, 3, true, false}}, std::nullopt},
        RuleCase{"Regular_LeadAtTimeOut", R, 180, {{1.5f, 1, 0, false, false}, {0.5f, 1, 0, true, true}}, 3},
        RuleCase{"Regular_TrailAtTimeOut", R, 180, {{0.f, 0, 2, true, false}}, std::nullopt},
        RuleCase{"Regular_TieAtTimeOutThenPlayerTouch",
                 R,
                 180,
                 {{3.f, 2, 2, false, false},
                  {0.2f, 2, 2, false, false},
                  {-1.f, 2, 2, false, false},
                  {-2.f, 3, 2, true, true}},
                 1},
        RuleCase{"Regular_TieAtTimeOutThenEnemyTouch",
                 R,
                 180,
                 {{0.f, 1, 1, false, false}, {-1.f, 1, 2, true, false}},
                 std::nullopt},
        RuleCase{"Ranking_ThreeTouchRule",
                 GameMode::Ranking,
                 60,
                 {{59.f, 2, 1, false, false}, {20.f, 3, 1, true, true}},
                 2},
        RuleCase{
            "Championship_RoundWin_NoStars", GameMode::ChampionShip, 180, {{100.f, 3, 0, true, true}}, 0},
        // Timed bout.
        RuleCase{"Time_NineBeforeTimeOut", T, 30, {{12.f, 8, 5, false, false}, {10.f, 9, 5, true, true}}, 3},
        RuleCase{"Time_EnemyNine", T, 30, {{10.f, 3, 9, true, false}}, std::nullopt},
        RuleCase{"Time_TimeOut_4_3", T, 30, {{0.9f, 4, 3, true, true}}, 1},
        RuleCase{"Time_TimeOut_6_4", T, 30, {{0.f, 6, 4, true, true}}, 2},
        RuleCase{"Time_TimeOut_7_4", T, 30, {{0.f, 7, 4, true, true}}, 2},
        RuleCase{"Time_TieGoesOnUntilALead",
                 T,
                 30,
                 {{0.f, 4, 4, false, false}, {-3.f, 4, 4, false, false}, {-4.f, 5, 4, true, true}},
                 1},
        RuleCase{"Time_TieBrokenByEnemy",
                 T,
                 30,
                 {{0.f, 2, 2, false, false}, {-1.f, 2, 3, true, false}},
                 std::nullopt},
        // Single touch: the stars count the whole seconds used.
        RuleCase{"AttackOnce_Used10s", A, 60, {{50.5f, 0, 0, false, false}, {50.5f, 1, 0, true, true}}, 3},
        RuleCase{"AttackOnce_Used11s", A, 60, {{49.5f, 1, 0, true, true}}, 2},
        RuleCase{"AttackOnce_Used20s", A, 60, {{40.f, 1, 0, true, true}}, 2},
        RuleCase{"AttackOnce_Used21s", A, 60, {{39.5f, 1, 0, true, true}}, 1},
        RuleCase{"AttackOnce_GoesOnAfterTimeOut",
                 A,
                 60,
                 {{0.f, 0, 0, false, false}, {-20.f, 0, 0, false, false}, {-21.f, 1, 0, true, true}},
                 1},
        RuleCase{"AttackOnce_EnemyTouch", A, 60, {{30.f, 0, 1, true, false}}, std::nullopt}),
    [](const ::testing::TestParamInfo<RuleCase>& info) { return info.param.name; });

TEST(RuleSelection, ModeSelectsItsRuleAndAnUnknownModeNone) {
    Judgment referee;
    referee.SetRule(GameMode::AttackOnce);
    EXPECT_NE(dynamic_cast<AttackOnceRule*>(referee.curRule.get()), nullptr);
    referee.SetRule(GameMode::Time);
    EXPECT_NE(dynamic_cast<TimeRule*>(referee.curRule.get()), nullptr);
    referee.SetRule(GameMode::Ranking);
    // The exact type is compared, because a dynamic_cast would also accept a class derived from
    // RegularRule.
    EXPECT_EQ(typeid(*referee.curRule), typeid(RegularRule));
    referee.SetRule(GameMode::ChampionShip);
    EXPECT_NE(dynamic_cast<ChampionShipRule*>(referee.curRule.get()), nullptr);
    // The value is cast from a plain number to reach SetRule's unknown-mode path. The championship
    // rule chosen just before must be dropped, not kept.
    referee.SetRule(static_cast<GameMode>(7));
    EXPECT_EQ(referee.curRule, nullptr);
}

TEST(RuleSelection, WithoutTheFightModelNothingIsDecided) {
    MVC_MainController::Instance().ClearMVCInfo();
    MyTimer timer;
    // With a length of zero the clock is already out, so time-out alone must not decide a bout
    // whose scores cannot be read. win starts true to show that the rule overwrites it.
    timer.SetLength(0.f);
    RegularRule rule(&timer);
    rule.InitiateRuleState();
    bool win = true;
    EXPECT_FALSE(rule.IsGameDone(win));
    EXPECT_FALSE(win);
}

TEST(RuleFreeze, WinAndLoseDisableBothFencersAndPauseTheClock) {
    MyTimer timer;
    timer.SetLength(60.f);
    // Ranking needs no round of its own, since it is served by RegularRule.
    for (GameMode mode : {GameMode::AttackOnce, GameMode::Time, GameMode::Regular, GameMode::ChampionShip}) {
        for (bool win : {true, false}) {
            Judgment referee;
            referee.myTimer = &timer;
            referee.SetRule(mode);
            referee.curRule->InitiateRuleState();
            // The clock is shared by the rounds, so it is started again each time; otherwise a
            // pause left by the round before would pass the check.
            timer.TimeStart();
            FakeFencer player, enemy;
            // Both fencers start enabled, so finding them disabled is the work of Win or Lose.
            player.enabled = enemy.enabled = true;
            if (win)
                referee.curRule->Win(player, enemy);
            else
                referee.curRule->Lose(player, enemy);
            EXPECT_FALSE(player.enabled);
            EXPECT_FALSE(enemy.enabled);
            EXPECT_TRUE(timer.isPause);
        }
    }
}

} // namespace
