// The referee in a headless fight scene: its timings, what it records in the store, the
// end-of-bout routine, and the rules' resets to the start lines.
#include "bout/Judgment.h"
#include "bout/BoutHooks.h"
#include "bout/ChampionShipRule.h"
#include "bout/FightModel.h"
#include "bout/RegularRule.h"
#include "data/PlayerPrefsManager.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "framework/GameData.h"
#include "framework/GuideState.h"
#include "framework/LevelState.h"
#include "framework/MyTimer.h"
#include "tests/bout/BoutTestDoubles.h"
#include "tests/harness/ScenarioHarness.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using Calls = std::vector<std::string>;

// Tests change the scores through the model, let the referee notice them on a step, and then read
// the results from the fake fencers, the recorded UI calls, the analytics list and the stored
// preferences.
class FightScene : public ::testing::Test {
protected:
    // The hooks are static and their lambdas capture this fixture, so they are cleared before it
    // is destroyed; a later bout would otherwise call into a dead object.
    void TearDown() override {
        BoutHooks::FirstWin = nullptr;
        BoutHooks::TotalWin = nullptr;
        BoutHooks::TotalLose = nullptr;
    }

    // Builds the camera (clock and referee) and the fight UI, runs the first frame and
    // releases the fencers as the end of the ready sequence does.
    void Start(GameMode mode, float length, int city = 1, int level = 2) {
        // Mode, city and level are stored before the load, so they are in place when the referee
        // sets up its rule.
        GameData::gameMode = mode;
        GameData::CurCityID = city;
        GameData::Level = level;
        GameData::curCityName = "Frence";
        ASSERT_TRUE(h.loadScene("Fight", [this] {
            // The model is registered before the referee is created, and the test keeps a shared
            // pointer to the same instance to set scores on it.
            model = MVC_MainController::Instance().RegisterModel<FightModel>();
            engine::GameObject* camera = engine::World::current()->createObject("Main Camera");
            timer = camera->addComponent<MyTimer>();
            judgment = camera->addComponent<Judgment>();
            flow = engine::World::current()->createObject("UI Root")->addComponent<FakeFlow>();
        }));
        // The hooks append to one list, so a test can check their order as well as their
        // arguments.
        BoutHooks::FirstWin = [this](int c, int l) { analytics.push_back("FirstWin " + Where(c, l)); };
        BoutHooks::TotalWin = [this](int c, int l) { analytics.push_back("TotalWin " + Where(c, l)); };
        BoutHooks::TotalLose = [this](int c, int l) { analytics.push_back("TotalLose " + Where(c, l)); };
        // Replaces the clock length before the first frame, which lets a test use a bout of 1 or 3
        // s whatever the mode's usual length.
        timer->SetLength(length);
        judgment->playerController = player;
        judgment->enemyController = enemy;
        h.step();
        // The rule must exist after the first frame; GameStart comes after this check.
        ASSERT_TRUE(judgment->curRule);
        judgment->GameStart();
    }
    static std::string Where(int c, int l) { return std::to_string(c) + "/" + std::to_string(l); }

    // The end of the bout as the referee starts it once the rule has decided.
    void Finish(bool win) {
        judgment->isWin = win;
        judgment->GameFinishMethod();
    }

    ScenarioHarness h;
    std::shared_ptr<FightModel> model;
    MyTimer* timer = nullptr;
    Judgment* judgment = nullptr;
    // Stands in for the fight UI and lists the calls the referee makes on it, in order.
    FakeFlow* flow = nullptr;
    std::shared_ptr<FakeFencer> player = std::make_shared<FakeFencer>();
    std::shared_ptr<FakeFencer> enemy = std::make_shared<FakeFencer>();
    Calls analytics;
};

// Start already ends with GameStart, so the test just reads the outcome.
TEST_F(FightScene, GameStartReleasesFencersAndClock) {
    Start(GameMode::Regular, 180);
    EXPECT_TRUE(player->enabled);
    EXPECT_TRUE(enemy->enabled);
    EXPECT_TRUE(player->pressButton);
    EXPECT_FALSE(timer->isPause);
}

// A score of 3 decides the bout, but the referee holds the end until the jump back is reported. It
// then stops both fencers at once, waits 0.3 s, records the result, plays the end clips and
// finally hands over to the UI.
TEST_F(FightScene, DecidedBoutEndsAfterTheJumpBackThenRecordsAndHandsOver) {
    Start(GameMode::Regular, 180);
    model->PlayerScore(3);
    h.step(5);
    EXPECT_FALSE(judgment->isGameFinish) << "waits for the deciding touch's jump back";
    EXPECT_TRUE(player->enabled);

    judgment->SetHasJumpBack();
    h.step();
    EXPECT_TRUE(judgment->isGameFinish);
    EXPECT_FALSE(player->enabled);
    EXPECT_FALSE(player->pressButton);
    EXPECT_FALSE(enemy->enabled);
    EXPECT_FALSE(enemy->jumpBack);

    h.stepSeconds(0.25f);
    EXPECT_EQ(PlayerPrefsManager::GetLevelStarCountState(1, 2), 0) << "0.3 s have not passed";
    // Together with the next step this brackets the 0.3 s delay: nothing is stored after 0.25 s,
    // everything after 0.35 s.
    h.stepSeconds(0.1f);
    EXPECT_EQ(GameData::ShowStarCount, 3);
    EXPECT_EQ(PlayerPrefsManager::GetLevelStarCountState(1, 2), 3);
    // The win opens the next level, 3, as AnimationShow and marks the level just won, 2, as
    // Challenged.
    EXPECT_EQ(PlayerPrefsManager::GetAllLevelState(1, 3), static_cast<int>(LevelState::AnimationShow));
    EXPECT_EQ(PlayerPrefsManager::GetAllLevelState(1, 2), static_cast<int>(LevelState::Challenged));
    EXPECT_TRUE(GameData::winNewsShow);
    EXPECT_EQ(GameData::lastCityName, "Frence");
    EXPECT_EQ(GameData::lastGameMode, GameMode::Regular);
    EXPECT_EQ(analytics, (Calls{"FirstWin 1/2", "TotalWin 1/2"}));

    // The fencers stand still, so the end clips start at once and the HUD fades out.
    h.step(3);
    EXPECT_EQ(player->finishClip, "Win");
    EXPECT_EQ(enemy->finishClip, "Lose");
    EXPECT_EQ(flow->calls, Calls{"UIHide"});

    // Neither clip reports done: the routine keeps waiting.
    h.stepSeconds(2.f);
    EXPECT_EQ(flow->calls, Calls{"UIHide"});
    // One finished clip is enough to move on. Here it is the loser's; the winner's clip never
    // reports done.
    enemy->finishDone = true;
    h.stepSeconds(0.15f);
    EXPECT_EQ(flow->calls, (Calls{"UIHide", "Win"}));
}

// When the clock reaches zero the leader wins, here 1:0, with no jump back reported. The result is
// still missing after 0.15 s and present after 0.25 s, which brackets the 0.2 s delay.
TEST_F(FightScene, TimeOutEndsTheBout0_2sLaterWithoutJumpBack) {
    Start(GameMode::Regular, 3);
    model->PlayerScore(1);
    h.stepSeconds(1.5f);
    EXPECT_FALSE(judgment->isGameFinish);
    h.stepUntil([&] { return judgment->isGameFinish; }, 60);
    EXPECT_EQ(timer->RemainingTime(), 0);
    EXPECT_TRUE(judgment->isWin);
    h.stepSeconds(0.15f);
    EXPECT_EQ(GameData::ShowStarCount, 0);
    h.stepSeconds(0.1f);
    EXPECT_EQ(GameData::ShowStarCount, 3);
}

// A score of 9:5 decides the timed bout, yet the end waits for the jump back as in a regular one.
// The delay after it is longer: no analytics at 0.9 s, both entries by 1.05 s.
TEST_F(FightScene, TimedBoutFreezesBodiesAndWaitsOneSecondAfterTheJumpBack) {
    Start(GameMode::Time, 30);
    // The two bodies start with opposite values and both have to flip, so neither check can pass
    // without a write by the referee.
    player->kinematic = false;
    enemy->kinematic = true;
    model->PlayerScore(9);
    model->EnemyScore(5);
    h.step(3);
    EXPECT_FALSE(judgment->isGameFinish);
    judgment->SetHasJumpBack();
    h.step();
    EXPECT_TRUE(judgment->isGameFinish);
    EXPECT_TRUE(player->kinematic);
    EXPECT_FALSE(enemy->kinematic);
    h.stepSeconds(0.9f);
    EXPECT_TRUE(analytics.empty());
    h.stepSeconds(0.15f);
    EXPECT_EQ(analytics, (Calls{"FirstWin 1/2", "TotalWin 1/2"}));
    EXPECT_EQ(GameData::ShowStarCount, 3);
}

// Trailing 0:1 at zero is a loss. The end by the clock uses the short 0.2 s delay here as well,
// not the one second that follows a jump back.
TEST_F(FightScene, TimedBoutAtZeroEndsAfter0_2s) {
    Start(GameMode::Time, 1);
    model->EnemyScore(1);
    h.stepUntil([&] { return judgment->isGameFinish; }, 120);
    EXPECT_FALSE(judgment->isWin);
    EXPECT_TRUE(player->kinematic);
    h.stepSeconds(0.15f);
    EXPECT_TRUE(analytics.empty());
    h.stepSeconds(0.1f);
    EXPECT_EQ(analytics, Calls{"TotalLose 1/2"});
}

// Finish records the result synchronously, so the analytics and the preferences are checked before
// any further step. The next level and the guidance flags stay locked.
TEST_F(FightScene, LossRecordsNothingButTheLossAnalytics) {
    Start(GameMode::Regular, 180, 2, 3);
    Finish(false);
    EXPECT_EQ(analytics, Calls{"TotalLose 2/3"});
    EXPECT_EQ(PlayerPrefsManager::GetAllLevelState(2, 4), static_cast<int>(LevelState::Lock));
    EXPECT_EQ(PlayerPrefsManager::ArenaButtonState(), static_cast<int>(GuideState::Lock));
    EXPECT_EQ(PlayerPrefsManager::ChestGuideState(), static_cast<int>(GuideState::Lock));
    EXPECT_FALSE(GameData::winNewsShow);
    h.step(3);
    EXPECT_EQ(player->finishClip, "Lose");
    EXPECT_EQ(enemy->finishClip, "Win");
    // Again the loser's clip lets the routine continue; this time the loser is the player.
    player->finishDone = true;
    h.stepSeconds(0.15f);
    EXPECT_EQ(flow->calls, (Calls{"UIHide", "Lose"}));
}

// The stars are still computed for display and the news flag is set, but nothing is written for
// the level, whose city and number are just leftovers in a ranking bout.
TEST_F(FightScene, RankingWinStoresNoStarsUnlocksNothingAndSendsNoAnalytics) {
    Start(GameMode::Ranking, 60);
    model->PlayerScore(3);
    Finish(true);
    EXPECT_EQ(GameData::ShowStarCount, 3);
    EXPECT_EQ(PlayerPrefsManager::GetLevelStarCountState(1, 2), 0);
    EXPECT_EQ(PlayerPrefsManager::GetAllLevelState(1, 3), static_cast<int>(LevelState::Lock));
    EXPECT_TRUE(analytics.empty());
    EXPECT_TRUE(GameData::winNewsShow);
    // A lost ranking bout is not reported either.
    Finish(false);
    EXPECT_TRUE(analytics.empty());
}

// Starts with two stars stored. The 3:2 win leaves them at 2, and the 3:0 win raises them to 3.
TEST_F(FightScene, StoredStarsNeverGoDownAndFirstWinIsSentOnce) {
    Start(GameMode::Regular, 180, 3, 1);
    PlayerPrefsManager::SetLevelStarCountState(3, 1, 2);
    model->PlayerScore(3);
    model->EnemyScore(2);
    Finish(true);
    EXPECT_EQ(PlayerPrefsManager::GetLevelStarCountState(3, 1), 2);
    model->EnemyScore(0);
    Finish(true);
    EXPECT_EQ(PlayerPrefsManager::GetLevelStarCountState(3, 1), 3);
    // FirstWin is sent although stars were already stored, so stars are not what marks a level as
    // won before. The second win adds TotalWin alone.
    EXPECT_EQ(analytics, (Calls{"FirstWin 3/1", "TotalWin 3/1", "TotalWin 3/1"}));
}

// Once the next level is past Lock, a win writes neither state: the current level keeps
// AnimationShow instead of becoming Challenged, and the next one is not set back to AnimationShow.
TEST_F(FightScene, WinningWithTheNextLevelOpenChangesNoLevelState) {
    Start(GameMode::Regular, 180, 2, 2);
    PlayerPrefsManager::SetAllLevelState(static_cast<int>(LevelState::AnimationShow), 2, 2);
    PlayerPrefsManager::SetAllLevelState(static_cast<int>(LevelState::Challenged), 2, 3);
    model->PlayerScore(3);
    Finish(true);
    EXPECT_EQ(PlayerPrefsManager::GetAllLevelState(2, 2), static_cast<int>(LevelState::AnimationShow));
    EXPECT_EQ(PlayerPrefsManager::GetAllLevelState(2, 3), static_cast<int>(LevelState::Challenged));
}

// In this mode a single touch decides. Besides the usual unlocking, winning level 5 of city 1 sets
// the flag for the sale offer.
TEST_F(FightScene, FirstWinOfCity1Level5UnlocksLevel6AndTheSaleOffer) {
    Start(GameMode::AttackOnce, 60, 1, 5);
    model->PlayerScore(1);
    Finish(true);
    EXPECT_EQ(PlayerPrefsManager::GetAllLevelState(1, 6), static_cast<int>(LevelState::AnimationShow));
    EXPECT_EQ(PlayerPrefsManager::GetAllLevelState(1, 5), static_cast<int>(LevelState::Challenged));
    EXPECT_TRUE(PlayerPrefsManager::willSalePassLevel_5_Show());
}

// Level 6 is the last of a city, so a win must not create a state for a level 7.
TEST_F(FightScene, TheLastLevelHasNoSuccessorToUnlock) {
    Start(GameMode::Regular, 180, 2, 6);
    model->PlayerScore(3);
    Finish(true);
    EXPECT_EQ(PlayerPrefsManager::GetAllLevelState(2, 7), static_cast<int>(LevelState::Lock));
    // Reading a level that was never stored also gives Lock, so the key itself is checked to show
    // that nothing was written.
    EXPECT_FALSE(h.prefs().hasKey("RegularLevel_2_7"));
}

// Level 6 is played in several rounds. Winning one of the early rounds gives no stars, neither for
// display nor in the store, but still sets the news flag.
TEST_F(FightScene, ChampionshipRoundWinStoresNothingAndUnlocksNothing) {
    Start(GameMode::ChampionShip, 180, 1, 6);
    GameData::EnemyChampionScoreSum = 0;
    model->PlayerScore(3);
    Finish(true);
    EXPECT_EQ(GameData::ShowStarCount, 0);
    EXPECT_EQ(PlayerPrefsManager::GetLevelStarCountState(1, 6), 0);
    EXPECT_TRUE(GameData::winNewsShow);
}

// One step of progress, the suit that has been upgraded by then, and the state each guidance flag
// should take.
struct GuideCase {
    int city;
    int level;
    int upgradedSuit; // 0: none
    GuideState arena, equip, chest;
};

// Equipment guidance opens at city 1 level 2, the chest at city 1 level 3 and the arena at city 2
// level 2. An upgraded suit turns the equipment flag straight to Done, as suit 4 does in the third
// row.
TEST_F(FightScene, GuidanceFlagsFollowProgressAndAreSetOnlyOnce) {
    const std::vector<GuideCase> cases = {
        {1, 1, 0, GuideState::Lock, GuideState::Lock, GuideState::Lock},
        {1, 2, 0, GuideState::Lock, GuideState::Guide, GuideState::Lock},
        {1, 3, 4, GuideState::Lock, GuideState::Done, GuideState::Guide},
        {2, 1, 0, GuideState::Lock, GuideState::Guide, GuideState::Guide},
        {2, 2, 0, GuideState::Guide, GuideState::Guide, GuideState::Guide},
        {3, 1, 5, GuideState::Guide, GuideState::Done, GuideState::Guide},
    };
    Start(GameMode::Regular, 180);
    for (const GuideCase& c : cases) {
        SCOPED_TRACE(Where(c.city, c.level));
        // The flags go back to Lock for every row, because GuideControll does not touch a flag
        // that has moved on and the previous row would show through.
        PlayerPrefsManager::ArenaButtonState(0);
        PlayerPrefsManager::EquipLevelUpGuideState(0);
        PlayerPrefsManager::ChestGuideState(0);
        // Writes all five suits each time, so an upgrade from an earlier row does not carry over.
        for (int suit = 1; suit <= 5; ++suit)
            PlayerPrefsManager::SetSuitLevel(suit, suit == c.upgradedSuit ? 2 : 0);
        GameData::CurCityID = c.city;
        GameData::Level = c.level;
        judgment->GuideControll();
        EXPECT_EQ(PlayerPrefsManager::ArenaButtonState(), static_cast<int>(c.arena));
        EXPECT_EQ(PlayerPrefsManager::EquipLevelUpGuideState(), static_cast<int>(c.equip));
        EXPECT_EQ(PlayerPrefsManager::ChestGuideState(), static_cast<int>(c.chest));
    }
    // A flag already past Lock is left alone.
    PlayerPrefsManager::ChestGuideState(static_cast<int>(GuideState::Done));
    PlayerPrefsManager::EquipLevelUpGuideState(static_cast<int>(GuideState::Guide));
    // An upgraded suit would make a locked equipment flag Done; since the flag is already at
    // Guide, it must stay there.
    PlayerPrefsManager::SetSuitLevel(1, 3);
    judgment->GuideControll();
    EXPECT_EQ(PlayerPrefsManager::ChestGuideState(), static_cast<int>(GuideState::Done));
    EXPECT_EQ(PlayerPrefsManager::EquipLevelUpGuideState(), static_cast<int>(GuideState::Guide));
}

TEST_F(FightScene, EndClipsWaitForTheFencersToSettleAtMost0_8s) {
    Start(GameMode::Regular, 180);
    player->still = false;
    Finish(true);
    h.stepSeconds(0.6f);
    EXPECT_EQ(player->finishClip, "");
    h.stepSeconds(0.3f);
    EXPECT_EQ(player->finishClip, "Win");
}

// Resets to the start lines, as the rules ask for them every frame.
TEST_F(FightScene, EachSidesFirstTwoTouchesAreFollowedByAReset) {
    Start(GameMode::Regular, 180);
    // Casting to a reference throws std::bad_cast if the mode produced another rule, so the test
    // cannot go on with the wrong one.
    auto& rule = dynamic_cast<RegularRule&>(*judgment->curRule);

    model->PlayerScore(1);
    h.step(2);
    EXPECT_TRUE(flow->calls.empty()) << "no reset before the jump back";
    // The fencers raise these flags when they are ready to go back; the rule acts on the next
    // frame and clears them.
    player->reset = true;
    enemy->reset = true;
    h.step();
    // A regular bout runs the flicker first and restarts afterwards; the championship does it the
    // other way round.
    EXPECT_EQ(flow->calls, (Calls{"Flicker", "ResetState"}));
    EXPECT_TRUE(timer->isPause);
    EXPECT_FALSE(player->reset);
    EXPECT_FALSE(enemy->reset);
    // Remembers the score up to which resets have been done, so one touch does not cause a reset
    // on every frame.
    EXPECT_EQ(rule.playerResetScore, 1);

    // The reset has paused the clock, so the bout is started again before the next touch.
    judgment->GameStart();
    model->EnemyScore(1);
    enemy->reset = true;
    model->EnemyScore(2); // a second touch before the first reset: one reset per touch
    h.step();
    // The rule wants a score exactly one above the last reset: 0 + 1 is 1, but the score is
    // already 2, so nothing happens. With the score back at 1 the same raised flag leads to the
    // reset.
    EXPECT_EQ(rule.enemyResetScore, 0);
    model->EnemyScore(1);
    h.step();
    EXPECT_EQ(rule.enemyResetScore, 1);

    model->PlayerScore(2);
    player->reset = true;
    h.step();
    EXPECT_EQ(rule.playerResetScore, 2);
    model->PlayerScore(3);
    player->reset = true;
    // Drops the calls of the earlier resets, so the empty list checked below speaks for the
    // deciding touch alone.
    flow->calls.clear();
    h.step();
    EXPECT_TRUE(flow->calls.empty()) << "the deciding touch is not followed by a reset";
    EXPECT_EQ(rule.playerResetScore, 2);
}

TEST_F(FightScene, ChampionshipRestartsBeforeTheFlickerAndNextMatchResetStartsOver) {
    // A leftover sum from an earlier championship, set before Start to show that a new one begins
    // at 0.
    GameData::EnemyChampionScoreSum = 7;
    Start(GameMode::ChampionShip, 180, 1, 6);
    EXPECT_EQ(GameData::EnemyChampionScoreSum, 0);
    auto playerMat = std::make_shared<engine::Material>("PlayerScore");
    auto enemyMat = std::make_shared<engine::Material>("EnemyScore");
    playerMat->setMainTextureOffset({0.5f, 0.5f});
    enemyMat->setMainTextureOffset({0.5f, 0.5f});
    // Registered under the paths from which the score digits are loaded. The offsets of 0.5 match
    // no digit cell, so the move to the cell of 0 at (0, 0.99) is visible.
    h.engine().resources().add<engine::Material>("Materials/PlayerScore", playerMat);
    h.engine().resources().add<engine::Material>("Materials/EnemyScore", enemyMat);

    model->EnemyScore(1);
    enemy->reset = true;
    h.step();
    EXPECT_EQ(flow->calls, (Calls{"ResetState", "Flicker"}));

    auto& rule = dynamic_cast<ChampionShipRule&>(*judgment->curRule);
    // An empty clock with the score level at 2:2 makes the rule report that time is over.
    timer->SetLength(0.f);
    model->PlayerScore(2);
    model->EnemyScore(2);
    h.step();
    ASSERT_TRUE(rule.isTimeOver);
    // Puts referee and fencers in the state of a finished match, so the checks below show what
    // NextMatchReset really clears.
    judgment->isGameFinish = true;
    judgment->hasJumpBack = true;
    player->reset = enemy->reset = true;
    player->pressButton = true;

    judgment->NextMatchReset();
    EXPECT_FALSE(judgment->isGameFinish);
    EXPECT_FALSE(judgment->hasJumpBack);
    EXPECT_FALSE(judgment->isWin);
    EXPECT_FALSE(player->reset);
    EXPECT_FALSE(enemy->reset);
    EXPECT_FALSE(player->pressButton);
    // The player is kept from attacking, and the buttons stay released, until the next match
    // starts.
    EXPECT_TRUE(player->preventAttack);
    EXPECT_FALSE(rule.isTimeOver);
    // The reset counters go back to 0 as well; with old values the first touches of the next match
    // would not be followed by a reset.
    EXPECT_EQ(rule.playerResetScore, 0);
    EXPECT_EQ(rule.enemyResetScore, 0);
    EXPECT_EQ(timer->RemainingTime(), 180);
    EXPECT_FLOAT_EQ(playerMat->mainTextureOffset().x, 0.f);
    EXPECT_FLOAT_EQ(playerMat->mainTextureOffset().y, 0.99f);
    EXPECT_FLOAT_EQ(enemyMat->mainTextureOffset().y, 0.99f);
}

// Outside a championship the call leaves the finished flag as it is and writes a log entry naming
// the method.
TEST_F(FightScene, NextMatchResetOutsideAChampionshipChangesNothing) {
    Start(GameMode::Regular, 180);
    judgment->isGameFinish = true;
    judgment->NextMatchReset();
    EXPECT_TRUE(judgment->isGameFinish);
    EXPECT_TRUE(h.logContains("NextMatchReset"));
}

TEST_F(FightScene, FencersAskTheRefereeWhetherTheBoutIsOver) {
    Start(GameMode::AttackOnce, 60);
    // Uses the referee through the interface the fencers see, not through the component's own
    // type.
    FencerReferee& referee = *judgment;
    EXPECT_FALSE(referee.IsGameDone());
    model->EnemyScore(1);
    // No frame runs between the touch and the question, so the answer follows the current score
    // and does not wait for the referee's update.
    EXPECT_TRUE(referee.IsGameDone());
    referee.SetHasJumpBack();
    EXPECT_TRUE(judgment->hasJumpBack);
}

} // namespace
