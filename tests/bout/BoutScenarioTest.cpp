// Whole bouts in the real fight scene, headless: the ready sequence's timing, the resets
// after the touches of a three-touch bout, the end of the bout on the result screen with
// the reward in the store, retry and home, the pause, and the scene change through the
// loading scene.
#include "bout/BoutRecorder.h"
#include "bout/FightController.h"
#include "bout/FightModel.h"
#include "bout/FightView.h"
#include "bout/GameFinishUI.h"
#include "bout/Judgment.h"
#include "bout/PauseController.h"
#include "bout/SuddenDeathBanner.h"
#include "data/PlayerPrefsManager.h"
#include "engine/core/Clock.h"
#include "engine/core/RunReport.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/TweenColor.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISpace.h"
#include "engine/ui/UISprite.h"
#include "fencing/CameraController.h"
#include "fencing/EnemyController.h"
#include "fencing/PlayerController.h"
#include "fencing/ScoreDetector.h"
#include "framework/BackListener.h"
#include "framework/GameData.h"
#include "framework/LaunchOptions.h"
#include "framework/MVCName.h"
#include "framework/MVC_MainController.h"
#include "framework/MyTimer.h"
#include "framework/SceneManager.h"
#include "platform/Platform.h"
#include "tests/harness/CaseName.h"
#include "tests/harness/ReturningPlayerTest.h"
#include "tests/harness/ScenarioHarness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

namespace {

constexpr float kFrame = 1.f / 60.f;

class WholeBout : public ReturningPlayerTest<> {
protected:
    // Boots through the first scene straight into a bout of this mode, city and level.
    void Enter(GameMode mode, int city = 3, int level = 3) {
        GameData::gameMode = mode;
        GameData::CurCityID = city;
        GameData::Level = level;
        ASSERT_TRUE(BootInto("FightingScene"));
        h.step();
        timer = h.component<MyTimer>("Main Camera");
        judgment = h.component<Judgment>("Main Camera");
        player = h.component<PlayerController>("Player");
        enemy = h.component<EnemyController>("Enemy");
        model = MVC_MainController::Instance().GetModel<FightModel>(MVCName::FightUI);
        view = MVC_MainController::Instance().GetView<FightView>(MVCName::FightUI);
        fight = MVC_MainController::Instance().GetController<FightController>(MVCName::FightUI);
        ASSERT_TRUE(timer && judgment && player && enemy && model && view && fight);
        ASSERT_NE(view->gameFinishUI, nullptr);
    }
    // Until the clock runs (the end of a ready sequence); the fencers then stand still so
    // that only the touches the test makes count.
    bool UntilFencing(int maxFrames = 600) {
        const bool ok = h.stepUntil([this] { return !timer->isPause; }, maxFrames);
        Freeze();
        return ok;
    }
    void Freeze() {
        player->setEnabled(false);
        enemy->setEnabled(false);
    }
    // A touch as the fencers report it: the score, then the reset request after the jump back.
    void Touch(bool byPlayer) {
        if (byPlayer) {
            model->PlayerScore(model->PlayerScore() + 1);
            player->canReset = true;
        } else {
            model->EnemyScore(model->EnemyScore() + 1);
            enemy->canReset = true;
        }
        if (judgment->IsGameDone()) judgment->SetHasJumpBack();
    }
    void TieAsTheClockRunsOut();
    // The result is on screen (the result panel, or the ranking's) and in the run report.
    bool Recorded() {
        auto* recorder = h.component<BoutRecorder>("Main Camera");
        return recorder && recorder->recorded;
    }
    GameFinishUI* Result() const { return view->gameFinishUI; }
    bool ResultUp() const { return Result()->gameObject().activeInHierarchy(); }
    std::string PathOf(engine::GameObject* object) const { return engine::UISpace::pathOf(*object); }
    std::string ResultButton(const std::string& name) const {
        return PathOf(&Result()->gameObject()) + "/NormalGameFinish_Sprite/" + name;
    }

    MyTimer* timer = nullptr;
    Judgment* judgment = nullptr;
    PlayerController* player = nullptr;
    EnemyController* enemy = nullptr;
    std::shared_ptr<FightModel> model;
    FightView* view = nullptr;
    FightController* fight = nullptr;
};

TEST_F(WholeBout, FirstExchangeStartsThreeAndAThirdSecondsAfterTheCameraEntrance) {
    Enter(GameMode::Regular);
    double entranceEnd = -1.0;
    h.component<CameraController>("Main Camera")->E_EntranceFinish.Add([&] {
        entranceEnd = engine::Time::time();
    });
    EXPECT_FALSE(player->canPressButton);
    ASSERT_TRUE(UntilFencing());
    ASSERT_GE(entranceEnd, 0.0);
    EXPECT_NEAR(engine::Time::time() - entranceEnd, 3.3, 4 * kFrame);
    EXPECT_TRUE(player->canPressButton);
    EXPECT_FALSE(h.find("UI Root/Ready_Sprit")) << "the ready banner leaves when fencing starts";
    EXPECT_EQ(timer->RemainingTime(), 180);
}

TEST_F(WholeBout, EveryNonDecidingTouchOfAThreeTouchBoutSendsBothBackToTheirLines) {
    Enter(GameMode::Regular);
    ASSERT_TRUE(UntilFencing());
    const glm::vec3 playerLine = player->bornPoint;
    const glm::vec3 enemyLine = enemy->bornPoint;
    auto* board = h.component<engine::TweenColor>("UI Root/BlackBoard_Sprite");
    ASSERT_NE(board, nullptr);
    // Player, opponent, player, opponent: 2-2, each touch followed by a reset.
    for (bool byPlayer : {true, false, true, false}) {
        SCOPED_TRACE(byPlayer ? "player's touch" : "opponent's touch");
        player->transform().setPosition(playerLine + glm::vec3(1.1f, 0.f, 0.f));
        enemy->transform().setPosition(enemyLine - glm::vec3(0.7f, 0.f, 0.f));
        Touch(byPlayer);
        h.step();
        ASSERT_TRUE(timer->isPause) << "the rule stops the clock for the reset";
        const float clock = timer->timeLength;
        const double asked = engine::Time::time();
        bool boardDark = false;
        ASSERT_TRUE(h.stepUntil([&] {
            boardDark = boardDark || board->value().a > 0.99f;
            return !timer->isPause;
        }));
        Freeze();
        EXPECT_NEAR(engine::Time::time() - asked, 2.6, 4 * kFrame);
        EXPECT_TRUE(boardDark) << "the black board hides the reset";
        EXPECT_FLOAT_EQ(player->transform().position().x, playerLine.x);
        EXPECT_FLOAT_EQ(enemy->transform().position().x, enemyLine.x);
        EXPECT_EQ(timer->timeLength, clock) << "the clock does not run during the reset";
        EXPECT_FALSE(judgment->isGameFinish);
    }
    // The third touch decides: no reset, the result screen with one star and the gold.
    const int goldBefore = PlayerPrefsManager::Gold();
    Touch(true);
    ASSERT_TRUE(h.stepUntil([this] { return ResultUp(); }, 600));
    EXPECT_FALSE(fight->readySpriteBack->activeSelf());
    EXPECT_EQ(PlayerPrefsManager::Gold(), goldBefore + 210) << "city 3, level 3 pays its third gold entry";
    EXPECT_EQ(PlayerPrefsManager::GetLevelStarCountState(3, 3), 1);
    EXPECT_EQ(Result()->result_Sprite->spriteName(), "you-win");
    EXPECT_EQ(Result()->starCount, 1);
    ASSERT_TRUE(h.stepUntil([this] { return Result()->StarAwardDone(); }, 600));
    h.stepSeconds(3.f);
    EXPECT_EQ(Result()->cashValue_Label->text(), "210") << "the cash counts up to the gold paid";
    EXPECT_TRUE(Result()->lightingObj[0]->activeSelf());
    EXPECT_FALSE(Result()->lightingObj[1]->activeSelf());
    EXPECT_FALSE(Result()->powerfulBtn->activeSelf());
    // The bout is in the run report once.
    const auto& bouts = engine::RunReport::sections()["bouts"];
    ASSERT_EQ(bouts.size(), 1u);
    EXPECT_EQ(bouts[0]["player_score"], 3);
    EXPECT_EQ(bouts[0]["enemy_score"], 2);
    EXPECT_EQ(bouts[0]["stars"], 1);
    EXPECT_EQ(bouts[0]["gold"], 210);
    EXPECT_EQ(bouts[0]["mode"], "Regular");
}

// A touch that ties the score 0.2 s before the clock shows zero: the clock runs out during
// the jump back, the fencers still go back to their lines, and the bout goes on in sudden
// death to the result screen.
TEST_F(WholeBout, ATyingTouchAsTheClockRunsOutResetsAndSuddenDeathDecides) {
    Enter(GameMode::Regular);
    TieAsTheClockRunsOut();
}
TEST_F(WholeBout, ARankingBoutTiedAsTheClockRunsOutAlsoGoesToSuddenDeath) {
    GameData::rankingLevel = 100;
    Enter(GameMode::Ranking);
    TieAsTheClockRunsOut();
}
void WholeBout::TieAsTheClockRunsOut() {
    {
        ASSERT_TRUE(UntilFencing());
        Touch(true); // 1-0, followed by the usual reset
        h.step();
        ASSERT_TRUE(h.stepUntil([this] { return !timer->isPause; }));
        // The opponent's touch as its weapon makes it, with both fencers live for the jump back.
        timer->timeLength = 1.2f;
        enemy->GetScore();
        enemy->SetPrepareJumpBackAndIsBlock(true, false);
        enemy->preventAttackMore = false;
        player->canGetScore = false;
        ASSERT_EQ(model->EnemyScore(), 1);
        auto* suddenDeath = h.component<SuddenDeathBanner>("Main Camera");
        ASSERT_NE(suddenDeath, nullptr);
        ASSERT_NE(suddenDeath->Banner(), nullptr);
        EXPECT_FALSE(suddenDeath->Banner()->activeInHierarchy()) << "tied, but the clock still runs";
        ASSERT_TRUE(h.stepUntil([this] { return timer->RemainingTime() == 0; }, 120));
        EXPECT_FALSE(enemy->canReset) << "the clock ran out during the jump back";
        // The rule sends both back and the ready sequence starts the clockless sudden death.
        ASSERT_TRUE(h.stepUntil([this] { return timer->isPause; }, 300)) << "no reset after the tie";
        ASSERT_TRUE(h.stepUntil([this] { return !timer->isPause; }, 600)) << "the bout never resumed";
        Freeze();
        EXPECT_FLOAT_EQ(player->transform().position().x, player->bornPoint.x);
        EXPECT_FALSE(judgment->isGameFinish);
        ASSERT_TRUE(suddenDeath->Banner()->activeInHierarchy()) << "the clock ran out on a tie";
        auto* text = h.component<engine::UILabel>("UI Root/SuddenDeath_Sprite/Label");
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->text(), "Sudden death: next touch wins");
        Touch(true);
        h.step();
        EXPECT_FALSE(suddenDeath->Banner()->activeInHierarchy()) << "the tie is broken";
        ASSERT_TRUE(h.stepUntil([this] { return Recorded(); }, 600));
        const auto& bouts = engine::RunReport::sections()["bouts"];
        ASSERT_EQ(bouts.size(), 1u);
        EXPECT_EQ(bouts[0]["won"], true);
        EXPECT_EQ(bouts[0]["player_score"], 2);
        EXPECT_EQ(bouts[0]["enemy_score"], 1);
    }
}

// The clock runs out on a tied score (the banner says the next touch wins) or on a lead.
struct SuddenDeathCase {
    const char* what;
    GameMode mode;
    int playerTouches, enemyTouches;
    bool banner;
};

std::ostream& operator<<(std::ostream& os, const SuddenDeathCase& c) {
    return os << c.what;
}

class SuddenDeath : public WholeBout, public ::testing::WithParamInterface<SuddenDeathCase> {};

TEST_P(SuddenDeath, TheBannerShowsOnlyWhileATiedBoutGoesOnAtZero) {
    const SuddenDeathCase& c = GetParam();
    Enter(c.mode, 2, 2);
    ASSERT_TRUE(UntilFencing());
    for (int i = 0; i < c.playerTouches; ++i)
        Touch(true);
    for (int i = 0; i < c.enemyTouches; ++i)
        Touch(false);
    auto* banner = h.component<SuddenDeathBanner>("Main Camera");
    ASSERT_NE(banner, nullptr);
    ASSERT_NE(banner->Banner(), nullptr);
    h.step();
    EXPECT_FALSE(banner->Banner()->activeInHierarchy()) << "the clock still runs";
    timer->timeLength = 0.1f;
    ASSERT_TRUE(h.stepUntil([this] { return timer->RemainingTime() == 0; }, 60));
    h.step(2);
    EXPECT_EQ(banner->Banner()->activeInHierarchy(), c.banner);
    if (c.banner) {
        Touch(false);
        h.step();
        EXPECT_FALSE(banner->Banner()->activeInHierarchy()) << "the deciding touch hides it";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Modes, SuddenDeath,
    ::testing::Values(SuddenDeathCase{"timed bout tied at one all", GameMode::Time, 1, 1, true},
                      SuddenDeathCase{"single touch with no touch yet", GameMode::AttackOnce, 0, 0, true},
                      SuddenDeathCase{"timed bout with a lead", GameMode::Time, 2, 1, false}),
    NameByWhat());

TEST_F(WholeBout, ALostBoutShowsTheTipNoCashAndRetryBesideHome) {
    Enter(GameMode::Time, 2, 4);
    ASSERT_TRUE(UntilFencing());
    const int goldBefore = PlayerPrefsManager::Gold();
    for (int i = 0; i < 9; ++i)
        Touch(false);
    ASSERT_TRUE(h.stepUntil([this] { return ResultUp(); }, 900));
    EXPECT_EQ(PlayerPrefsManager::Gold(), goldBefore);
    EXPECT_EQ(Result()->result_Sprite->spriteName(), "you-lose");
    EXPECT_TRUE(Result()->tipObj->activeInHierarchy());
    EXPECT_FALSE(Result()->cashParent->gameObject().activeInHierarchy());
    EXPECT_EQ(Result()->HomeButtonObj->transform().localPosition(), glm::vec3(0.f, -180.f, 0.f));
    EXPECT_EQ(Result()->RetryButtonObj->transform().localPosition(), glm::vec3(-150.f, -180.f, 0.f));
    EXPECT_EQ(Result()->normalHomeFoward->spriteName(), "home");
    EXPECT_EQ(PlayerPrefsManager::GetLevelStarCountState(2, 4), 0);
}

TEST_F(WholeBout, AnAutoplayedBoutEndsOnTheResultScreenWithItsRewardInTheStore) {
    LaunchOptions::autoplay = true;
    Enter(GameMode::Regular);
    const int goldBefore = PlayerPrefsManager::Gold();
    ASSERT_TRUE(h.stepUntil([this] { return ResultUp(); }, 60 * 240));
    const int p = model->PlayerScore();
    const int e = model->EnemyScore();
    const bool won = Result()->isWin;
    EXPECT_TRUE(p == 3 || e == 3) << p << "-" << e;
    EXPECT_EQ(won, p > e);
    EXPECT_EQ(PlayerPrefsManager::Gold(), goldBefore + (won ? 210 : 0));
    EXPECT_EQ(Result()->starCount, won ? (e == 0 ? 3 : e == 1 ? 2 : 1) : 0);
    auto* recorder = h.component<BoutRecorder>("Main Camera");
    ASSERT_NE(recorder, nullptr);
    EXPECT_TRUE(recorder->recorded);
}

// Every way a bout can end, played out by the bot with short clocks so that the clock runs
// out at different moments of an exchange: each bout reaches its result screen.
struct EndCase {
    const char* what;
    GameMode mode;
    float clock; // seconds on the clock once fencing starts
};

std::ostream& operator<<(std::ostream& os, const EndCase& c) {
    return os << c.what;
}

class BoutEnds : public WholeBout, public ::testing::WithParamInterface<EndCase> {};

TEST_P(BoutEnds, EveryBoutReachesItsResultScreen) {
    const EndCase& c = GetParam();
    LaunchOptions::autoplay = true;
    if (c.mode == GameMode::Ranking) GameData::rankingLevel = 50;
    Enter(c.mode);
    ASSERT_TRUE(h.stepUntil([this] { return !timer->isPause; }, 600));
    timer->timeLength = c.clock;
    ASSERT_TRUE(h.stepUntil([this] { return Recorded(); }, 60 * 400))
        << "stuck at " << model->PlayerScore() << "-" << model->EnemyScore();
    const int p = model->PlayerScore();
    const int e = model->EnemyScore();
    EXPECT_NE(p, e) << "a bout never ends level";
    const auto& bouts = engine::RunReport::sections()["bouts"];
    ASSERT_EQ(bouts.size(), 1u);
    EXPECT_EQ(bouts[0]["won"], p > e);
}

INSTANTIATE_TEST_SUITE_P(
    Sweep, BoutEnds,
    ::testing::Values(EndCase{"regular time out before the first touch", GameMode::Regular, 1.5f},
                      EndCase{"regular time out mid bout", GameMode::Regular, 9.f},
                      EndCase{"ranking time out mid bout", GameMode::Ranking, 6.f},
                      EndCase{"timed bout out before the first touch", GameMode::Time, 1.5f},
                      EndCase{"timed bout out mid bout", GameMode::Time, 8.f},
                      EndCase{"single touch after the clock", GameMode::AttackOnce, 1.5f}),
    NameByWhat{});

// The report counts each side's defences: a parry or evasion that a player's blade meets is
// the opponent's, one that the opponent's blade meets is the player's.
TEST_F(WholeBout, TheReportCountsTheDefencesOfBothSides) {
    Enter(GameMode::Regular);
    auto* recorder = h.component<BoutRecorder>("Main Camera");
    ASSERT_NE(recorder, nullptr);
    auto decide = [](engine::GameObject& fencer, DetectOutcome outcome) {
        auto detectors = fencer.getComponentsInChildren<ScoreDetector>(true);
        ASSERT_FALSE(detectors.empty());
        detectors.back()->E_Decision.Invoke(outcome);
    };
    decide(player->gameObject(), DetectOutcome::Parry);
    decide(player->gameObject(), DetectOutcome::ParryRiposte);
    decide(player->gameObject(), DetectOutcome::Evaded);
    decide(enemy->gameObject(), DetectOutcome::Parry);
    decide(enemy->gameObject(), DetectOutcome::Touch);
    const nlohmann::json entry = recorder->Summary(false, 0, 0);
    EXPECT_EQ(entry["enemy_parries"], 2);
    EXPECT_EQ(entry["enemy_evasions"], 1);
    EXPECT_EQ(entry["parries"], 1);
    EXPECT_EQ(entry["evasions"], 0);
}

TEST_F(WholeBout, RetryPlaysTheBoutAgainAndHomeGoesToTheCityMap) {
    h.registerScene("GameMenuScene", [] { engine::World::current()->createObject("City map"); });
    Enter(GameMode::AttackOnce);
    ASSERT_TRUE(UntilFencing());
    Touch(true);
    ASSERT_TRUE(h.stepUntil([this] { return ResultUp() && Result()->StarAwardDone(); }, 900));
    EXPECT_EQ(Result()->starCount, 3) << "a touch in the first ten seconds";
    ASSERT_TRUE(h.click(ResultButton("Retry_Button")));
    ASSERT_TRUE(h.stepUntil([this] { return h.activeSceneName() == "FightingScene"; }));
    const auto& entered = h.engine().scenes().scenesEntered();
    ASSERT_GE(entered.size(), 2u);
    EXPECT_EQ(entered[entered.size() - 2], "LoadingScene");

    h.step();
    view = MVC_MainController::Instance().GetView<FightView>(MVCName::FightUI);
    timer = h.component<MyTimer>("Main Camera");
    judgment = h.component<Judgment>("Main Camera");
    player = h.component<PlayerController>("Player");
    enemy = h.component<EnemyController>("Enemy");
    model = MVC_MainController::Instance().GetModel<FightModel>(MVCName::FightUI);
    ASSERT_TRUE(view && timer && model);
    EXPECT_EQ(model->PlayerScore(), 0) << "a fresh bout";
    ASSERT_TRUE(UntilFencing());
    Touch(false);
    ASSERT_TRUE(h.stepUntil([this] { return ResultUp() && Result()->StarAwardDone(); }, 900));
    ASSERT_TRUE(h.click(ResultButton("Home_Button")));
    EXPECT_TRUE(h.stepUntil([this] { return h.activeSceneName() == "GameMenuScene"; }));
}

TEST_F(WholeBout, PauseFreezesTheClockAndTheFencersUntilContinue) {
    Enter(GameMode::Regular);
    ASSERT_TRUE(h.stepUntil([this] { return !timer->isPause; }));
    h.stepSeconds(1.f);
    ASSERT_TRUE(h.click("UI Root/Upper_Panel/Pause_Button"));
    PauseController* pause = fight->pauseController;
    ASSERT_NE(pause, nullptr);
    EXPECT_TRUE(pause->gameObject().activeInHierarchy());
    EXPECT_EQ(engine::Time::timeScale(), 0.f);
    EXPECT_FALSE(player->canPressButton);
    const float clock = timer->timeLength;
    const glm::vec3 p = player->transform().position();
    const glm::vec3 e = enemy->transform().position();
    h.stepSeconds(2.f);
    EXPECT_EQ(timer->timeLength, clock);
    EXPECT_EQ(player->transform().position(), p);
    EXPECT_EQ(enemy->transform().position(), e);

    ASSERT_TRUE(h.click(PathOf(&pause->gameObject()) + "/Pause_Sprite/Continue_Button"));
    EXPECT_FALSE(pause->gameObject().activeInHierarchy());
    EXPECT_EQ(engine::Time::timeScale(), 1.f);
    EXPECT_TRUE(player->canPressButton);
    h.stepSeconds(1.f);
    EXPECT_LT(timer->timeLength, clock);
}

TEST_F(WholeBout, TheBackKeyOpensThePausePanelAndASecondOneContinues) {
    Enter(GameMode::Regular);
    ASSERT_TRUE(h.stepUntil([this] { return !timer->isPause; }));
    h.tapKey(engine::kBackKey);
    h.step(2);
    PauseController* pause = fight->pauseController;
    EXPECT_TRUE(pause->gameObject().activeInHierarchy());
    EXPECT_EQ(engine::Time::timeScale(), 0.f);
    h.tapKey(engine::kBackKey);
    h.step(2);
    EXPECT_FALSE(pause->gameObject().activeInHierarchy());
    EXPECT_EQ(engine::Time::timeScale(), 1.f);
}

// The loading scene between two scenes: the time scale back at 1, the back key inert, the
// feature view hidden, the store on disk, then the target.
TEST_F(WholeBout, AChangeThroughTheLoadingSceneCleansUpBeforeTheTarget) {
    Enter(GameMode::Regular);
    ASSERT_TRUE(h.stepUntil([this] { return !timer->isPause; }));
    ASSERT_TRUE(h.click("UI Root/Upper_Panel/Pause_Button"));
    ASSERT_EQ(engine::Time::timeScale(), 0.f);
    PlayerPrefsManager::Gold(4321);
    SceneManager::Instance().LoadScene("FightingScene");
    EXPECT_EQ(SceneManager::Instance().targetName, "FightingScene");
    h.step();
    ASSERT_EQ(h.activeSceneName(), "LoadingScene");
    h.step();
    EXPECT_EQ(engine::Time::timeScale(), 1.f);
    EXPECT_TRUE(BackListener::backStack.empty());
    EXPECT_FALSE(BackListener::baseBack);
    EXPECT_EQ(Platform::LastCall(), "internalHideFeatureView");
    {
        engine::Prefs onDisk;
        onDisk.open(h.prefsFile());
        EXPECT_EQ(onDisk.getInt("Gold"), 4321) << "the store is saved during the change";
    }
    EXPECT_TRUE(h.stepUntil([this] { return h.activeSceneName() == "FightingScene"; }));
}

// The game's day turns at 19:00 local time, counted from the install date: the first
// scene change after that zeroes the two daily counters, later changes on the same game
// day leave them.
TEST(DailyReset, TheFirstSceneChangeAfterSevenInTheEveningZeroesTheDailyCounters) {
    engine::LocalDateTime install{2026, 3, 10, 10, 0, 0};
    engine::Clock::setNowForTesting(engine::Clock::toUnix(install));
    ScenarioHarness h;
    h.registerScene("Somewhere", [] { engine::World::current()->createObject("Here"); });
    ASSERT_TRUE(h.loadScene("InitiateScene"));
    ASSERT_TRUE(h.stepUntil([&] { return h.activeSceneName() == "MainMenuScene"; }));
    auto change = [&] {
        SceneManager::Instance().LoadScene("Somewhere");
        return h.stepUntil([&] { return h.activeSceneName() == "Somewhere"; });
    };
    PlayerPrefsManager::SalePopTimesInEquipmentScene(3);
    PlayerPrefsManager::DoubleBonusCount(2);
    engine::LocalDateTime before{2026, 3, 11, 18, 59, 0};
    engine::Clock::setNowForTesting(engine::Clock::toUnix(before));
    ASSERT_TRUE(change());
    EXPECT_EQ(PlayerPrefsManager::SalePopTimesInEquipmentScene(), 3) << "18:59 the next day: still day 0";
    EXPECT_EQ(PlayerPrefsManager::DoubleBonusCount(), 2);

    engine::LocalDateTime evening{2026, 3, 11, 19, 5, 0};
    engine::Clock::setNowForTesting(engine::Clock::toUnix(evening));
    ASSERT_TRUE(change());
    EXPECT_EQ(PlayerPrefsManager::SalePopTimesInEquipmentScene(), 0);
    EXPECT_EQ(PlayerPrefsManager::DoubleBonusCount(), 0);

    PlayerPrefsManager::SalePopTimesInEquipmentScene(1);
    PlayerPrefsManager::DoubleBonusCount(1);
    engine::Clock::setNowForTesting(engine::Clock::toUnix(evening) + 3600);
    ASSERT_TRUE(change());
    EXPECT_EQ(PlayerPrefsManager::SalePopTimesInEquipmentScene(), 1) << "20:05 is the same game day";
    EXPECT_EQ(PlayerPrefsManager::DoubleBonusCount(), 1);
    engine::Clock::setNowForTesting(std::nullopt);
}

} // namespace

TEST_F(WholeBout, AWonBoutsRewardIsInTheFileWhileTheResultScreenIsUp) {
    Enter(GameMode::AttackOnce);
    ASSERT_TRUE(UntilFencing());
    const int goldBefore = PlayerPrefsManager::Gold();
    Touch(true);
    ASSERT_TRUE(h.stepUntil([this] { return ResultUp(); }, 900));
    h.step();
    // A kill now must not cost the reward: the file already holds it.
    engine::Prefs onDisk;
    std::string error;
    ASSERT_TRUE(onDisk.openReadOnly(h.prefsFile(), error)) << error;
    EXPECT_EQ(onDisk.getInt("Gold"), goldBefore + 210);
    EXPECT_GE(onDisk.getInt("LevelStarCountState_3_3"), 1);
    EXPECT_EQ(onDisk.getInt("RegularLevel_3_4"), 1) << "the next level is open in the file too";
}

namespace {

// The opponent comes to a player who only stands on the mark: it steps forward and attacks
// within seconds, and the report says when. The first opponent of the career and the last.
TEST_F(WholeBout, TheOpponentComesForwardAndAttacksAPlayerWhoWaits) {
    for (const auto& [city, level] : {std::pair{1, 1}, std::pair{9, 6}}) {
        SCOPED_TRACE(testing::Message() << "city " << city << " level " << level);
        engine::RunReport::clear();
        Enter(GameMode::Regular, city, level);
        ASSERT_TRUE(h.stepUntil([this] { return !timer->isPause; }, 600));
        // Through the entrance and the ready sequence it stood on its mark: it fences from
        // the call to fence, as the player does.
        EXPECT_NEAR(enemy->transform().position().x, enemy->bornPoint.x, 0.05f);
        EXPECT_NE(enemy->curEnumState, CharactorState::Attack);
        player->setEnabled(false);
        const float start = std::fabs(enemy->bornPoint.x - player->bornPoint.x);
        auto* recorder = h.component<BoutRecorder>("Main Camera");
        ASSERT_NE(recorder, nullptr);
        EXPECT_LT(recorder->enemyFirstAttack, 0.f);
        ASSERT_TRUE(h.stepUntil([&] { return recorder->enemyFirstAttack >= 0.f; }, 60 * 20));
        const float reached = std::fabs(enemy->transform().position().x - player->transform().position().x);
        // It stepped in from the marks to within its attack range before it attacked.
        EXPECT_GT(start, enemy->curBehavior.AttackRange);
        EXPECT_LT(reached, enemy->curBehavior.AttackRange);
        const nlohmann::json entry = recorder->Summary(false, 0, 0);
        EXPECT_NEAR(entry["enemy_first_attack_seconds"].get<double>(), recorder->enemyFirstAttack, 0.01);
        EXPECT_GT(recorder->enemyFirstAttack, 0.f);
    }
}

// Each exchange is timed from its own start: a touch closes it (who scored, and whether the
// opponent attacked in it), and the wait in the next counts from the marks in a three-touch
// bout, from the touch in a timed bout that fences on.
TEST_F(WholeBout, EachExchangeTimesTheOpponentsFirstAttackFromItsOwnStart) {
    for (GameMode mode : {GameMode::Regular, GameMode::Time}) {
        SCOPED_TRACE(testing::Message() << "mode " << static_cast<int>(mode));
        engine::RunReport::clear();
        Enter(mode, 1, 4);
        ASSERT_TRUE(UntilFencing());
        auto* recorder = h.component<BoutRecorder>("Main Camera");
        ASSERT_NE(recorder, nullptr);
        for (int frame = 0; frame < 30; ++frame)
            h.step();
        Touch(true);
        if (mode == GameMode::Regular) {
            ASSERT_TRUE(h.stepUntil([this] { return timer->isPause; }, 600));
            ASSERT_TRUE(h.stepUntil([this] { return !timer->isPause; }, 600));
        }
        player->setEnabled(false);
        enemy->setEnabled(true);
        ASSERT_TRUE(h.stepUntil([&] { return recorder->enemyFirstAttack >= 0.f; }, 60 * 20));
        h.step();
        const nlohmann::json exchanges = recorder->Summary(false, 0, 0)["exchanges"];
        ASSERT_EQ(exchanges.size(), 2u) << exchanges.dump();
        EXPECT_EQ(exchanges[0]["touch"], "player");
        EXPECT_FALSE(exchanges[0]["enemy_attacked"].get<bool>());
        EXPECT_EQ(exchanges[1]["touch"], "none");
        EXPECT_TRUE(exchanges[1]["enemy_attacked"].get<bool>());
        const double first = exchanges[0]["wait_seconds"].get<double>();
        const double second = exchanges[1]["wait_seconds"].get<double>();
        EXPECT_NEAR(first, 30 * engine::Time::deltaTime(), 0.05);
        EXPECT_NEAR(first + second, recorder->enemyFirstAttack, 0.05);
    }
}

} // namespace
