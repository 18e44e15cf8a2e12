// The two mini-games in their real scenes, headless: the bubble game's waves, pool, blade
// hits, misses, early finish and gold per point; the reaction game's timing, the wrong-press
// rule, the win at 100 crushes and the first-visit instructions; the pause freezing both;
// and the result screen's mini-game face with its way home.
#include "app/ControlShortcuts.h"
#include "bout/GameFinishUI.h"
#include "bout/PauseController.h"
#include "data/PlayerPrefsManager.h"
#include "engine/core/RunReport.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISpace.h"
#include "engine/ui/UISprite.h"
#include "fencing/FencerAnimator.h"
#include "framework/FirstSceneController.h"
#include "framework/GameData.h"
#include "framework/GameManager.h"
#include "framework/LaunchOptions.h"
#include "framework/MVCName.h"
#include "framework/MVC_MainController.h"
#include "minigames/BubbleController.h"
#include "minigames/BubbleObjectPool.h"
#include "minigames/HitBubblePlayerController.h"
#include "minigames/HitBubblesManager.h"
#include "minigames/HitBubblesUIController.h"
#include "minigames/MinigamesComponents.h"
#include "minigames/ReactionController.h"
#include "minigames/ReactionGameController.h"
#include "minigames/ReactionView.h"
#include "tests/harness/ScenarioHarness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

namespace {

// Base of both game fixtures. It owns the harness and boots the game once per test; the derived
// fixtures add their own Enter, which looks up the scene's objects. LaunchOptions, RunReport,
// GameManager, FirstSceneController and Time keep static state that outlives a test, so SetUp and
// TearDown reset it for the next one.
class MiniGames : public ::testing::Test {
protected:
    void SetUp() override {
        registerMinigamesComponents();
        LaunchOptions::autoplay.reset();
        LaunchOptions::quitAfterBout = false;
        engine::RunReport::clear();
    }
    // The time scale must go back to 1 because a test may end while paused, as
    // TheGoldDisplayStopsTheGameOnlyWhilePlaying does; the next test would otherwise start with
    // frozen time and its countdown would not end.
    void TearDown() override {
        GameManager::E_FirstRunInitiated = nullptr;
        FirstSceneController::firstTarget.clear();
        LaunchOptions::autoplay.reset();
        engine::Time::setTimeScale(1.f);
    }
    // Boots through the first scene into the mini-game at this difficulty.
    void Enter(const std::string& scene, MiniGameMode mode, bool firstVisit = false) {
        GameData::MiniGameMode = mode;
        // Captured by value: the callback sits in a static until TearDown, long after this call's
        // arguments are gone.
        GameManager::E_FirstRunInitiated = [firstVisit] {
            PlayerPrefsManager::isFirstInReactionGame(firstVisit);
        };
        // The first call of a test has to go through InitiateScene, which leads on to firstTarget.
        // Table tests call Enter once per row, and their later rows load the scene directly within
        // the same harness, so saved gold carries over from row to row.
        if (booted_) {
            // Later rounds of a table: straight into the scene again.
            ASSERT_TRUE(h.loadScene(scene));
        } else {
            FirstSceneController::firstTarget = scene;
            ASSERT_TRUE(h.loadScene("InitiateScene"));
            ASSERT_TRUE(h.stepUntil([&] { return h.activeSceneName() == scene; }));
            booted_ = true;
        }
        // One frame runs in the new scene on both paths before the derived fixtures look up their
        // components.
        h.step();
    }
    // A missing label gives a text naming its path, so the comparison fails with a readable
    // message instead of a null dereference.
    std::string Text(const std::string& path) const {
        auto* label = h.component<engine::UILabel>(path);
        return label ? label->text() : std::string("(no label at " + path + ")");
    }
    // The result screen's mini-game face: shown, with this amount.
    void ExpectMiniResult(GameFinishUI* result, int gold) {
        ASSERT_NE(result, nullptr);
        // miniObj is tested before use inside the predicate, so the wait also covers the time in
        // which it is not set. The limit is 600 steps, 10 s at 60 steps a second.
        ASSERT_TRUE(
            h.stepUntil([&] { return result->miniObj && result->miniObj->activeInHierarchy(); }, 600));
        EXPECT_FALSE(result->normalObj->activeInHierarchy());
        EXPECT_EQ(result->mini_MoneyCount_Label->text(), std::to_string(gold));
    }
    // Builds the path from the live panel, so the panel's place in the hierarchy is not fixed
    // here. It dereferences miniObj; call it after ExpectMiniResult has seen the panel open.
    std::string MiniButton(GameFinishUI* result, const std::string& name) {
        return engine::UISpace::pathOf(*result->miniObj) + "/" + name;
    }

    ScenarioHarness h;
    // Set once the boot through InitiateScene has reached the mini-game.
    bool booted_ = false;
};

// ---- bubble game

class BubbleGame : public MiniGames {
protected:
    // Hides the base Enter and calls it by its qualified name. The pointers are fetched again on
    // each call because a scene load replaces the objects they point to. The ASSERT macros return
    // without a value, so this helper must stay void and hand its results over through members.
    void Enter(MiniGameMode mode) {
        MiniGames::Enter("HitBubblesGame", mode);
        manager = h.component<HitBubblesManager>("UI Root");
        ui = h.component<HitBubblesUIController>("UI Root");
        ASSERT_TRUE(manager && ui);
        ASSERT_NE(manager->playerController.get(), nullptr);
        ASSERT_NE(manager->bubblePool, nullptr);
    }
    // Until the first frame of play (the countdown ends in one frame's routines, the play
    // begins with the next frame).
    void UntilStart() {
        // Nothing may be in flight in the frame that sets isGameStart; the extra step below then
        // runs the first frame of play, which launches the first bubble.
        ASSERT_TRUE(h.stepUntil([&] { return manager->isGameStart; }, 400));
        EXPECT_TRUE(Flying().empty());
        h.step();
    }
    // Bubbles in use that still move. A test that clears canMove on a bubble drops it from this
    // list, so it has to keep its own pointer.
    std::vector<BubbleController*> Flying() const {
        std::vector<BubbleController*> out;
        for (const auto& r : manager->bubblePool->usedList)
            if (BubbleController* b = r.get(); b && b->canMove) out.push_back(b);
        return out;
    }
    // Read through ui on each call, so it follows the scene loaded last.
    GameFinishUI* Result() const { return ui->gameFinishUI; }
    HitBubblesManager* manager = nullptr;
    HitBubblesUIController* ui = nullptr;
};

// Checks each difficulty's wait and gold, then times one full wait between launches and checks the
// launch direction and speed.
TEST_F(BubbleGame, WavesFollowTheDifficultyFromTheFirstFrameOfPlay) {
    struct Case {
        MiniGameMode mode;
        float delta; // CSV_BubbleGame keys 1 to 3
        int gold;    // keys 4 to 6
    };
    for (Case c : {Case{MiniGameMode::Easy, 2.f, 2}, Case{MiniGameMode::Normal, 1.5f, 3},
                   Case{MiniGameMode::Hard, 1.f, 5}}) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        Enter(c.mode);
        EXPECT_FLOAT_EQ(manager->GenerateDeltaTime, c.delta);
        EXPECT_EQ(manager->multipleValue, c.gold);
        EXPECT_TRUE(Flying().empty());
        UntilStart();
        // Launched in the first frame of play, from one of the tubes.
        ASSERT_EQ(Flying().size(), 1u);
        const glm::vec3 p = Flying()[0]->transform().position();
        bool atTube = false;
        // Any tube will do, as the choice is not fixed. The 0.2 leaves room for a frame of
        // movement: at speed 3 that is 3 / 60 = 0.05.
        for (const glm::vec3& tube : manager->bornPosition)
            atTube = atTube || glm::length(p - tube) < 0.2f;
        EXPECT_TRUE(atTube);
        // The next one follows GenerateDeltaTime later, not a frame sooner (each launch
        // restarts the wait).
        const int frames = static_cast<int>(std::round(c.delta * 60.f));
        // The launch frame is already over. On Easy, 2 s is 120 frames: after 118 more curTime is
        // about 1.97, above 1.95, so no launch has reset it. Three further frames cross the 120th,
        // and curTime is back near 0.
        h.step(frames - 2);
        EXPECT_GT(manager->curTime, c.delta - 0.05f);
        h.step(3);
        EXPECT_LT(manager->curTime, 0.05f);
        // Falling 70 degrees below the horizontal, towards the fencer's side.
        EXPECT_NEAR(Flying()[0]->velocityDirection.x, -0.342f, 1e-3f);
        // With x this makes a unit vector, (-cos 70°, -sin 70°), so the speed comes from
        // velocityValue alone.
        EXPECT_NEAR(Flying()[0]->velocityDirection.y, -0.940f, 1e-3f);
        EXPECT_FLOAT_EQ(Flying()[0]->velocityValue, 3.f);
    }
}

// Nobody touches the controls, so each bubble lands and takes one of the three misses; the last
// one ends the game with nothing scored or paid.
TEST_F(BubbleGame, ThreeLandedBubblesEndTheGameAndThePoolReusesItsBubbles) {
    Enter(MiniGameMode::Hard);
    UntilStart();
    std::set<BubbleController*> made;
    int launches = 0;
    // The predicate also serves as a frame-by-frame observer: it gathers the distinct bubbles and
    // counts launches while it waits for the end.
    ASSERT_TRUE(h.stepUntil(
        [&] {
            for (const auto& r : manager->bubblePool->usedList)
                if (r) made.insert(r.get());
            // A launch sets curTime back to exactly 0, so an exact comparison picks out the launch
            // frames.
            if (manager->curTime == 0.f) ++launches;
            return manager->isGameFinish;
        },
        900));
    EXPECT_GE(launches, 3);
    EXPECT_EQ(manager->FaultTimes(), 0);
    EXPECT_EQ(manager->score, 0);
    EXPECT_FALSE(manager->isWin);
    // A landed bubble never scores; the misses display stopped at the last non-zero count.
    EXPECT_EQ(Text("UI Root/GameUI/Fault_Sprite/Label"), "1");
    // A bubble lives about a second and one comes every second: the pool made only as
    // many bubbles as were in flight at once and reused them.
    EXPECT_LE(made.size(), 3u);
    EXPECT_EQ(PlayerPrefsManager::Gold(), 0);
    ExpectMiniResult(Result(), 0);
    // SetUp cleared the report, so the single entry asserted below must come from this game, and a
    // second entry would mean the ending was recorded twice.
    const auto& report = engine::RunReport::sections()["minigames"];
    ASSERT_EQ(report.size(), 1u);
    EXPECT_EQ(report[0]["game"], "HitBubblesGame");
    EXPECT_EQ(report[0]["difficulty"], "Hard");
    EXPECT_EQ(report[0]["gold"], 0);
    // Every bubble went back to the pool after its 0.1 s.
    h.stepSeconds(0.2f);
    EXPECT_EQ(manager->bubblePool->UsedCount(), 0u);
}

// With a single idle bubble in the pool, each request has to return that same object, so whatever
// differs between draws is the look given on reuse.
TEST_F(BubbleGame, AReusedBubbleGetsOneOfTheThreeLooks) {
    Enter(MiniGameMode::Hard);
    UntilStart();
    BubbleController* first = Flying().at(0);
    first->DropToSometing(false);
    // Longer than the 0.1 s a finished bubble waits before it returns to the pool, and shorter
    // than Hard's 1 s between launches, so no second bubble gets in.
    h.stepSeconds(0.2f);
    ASSERT_EQ(manager->bubblePool->IdleCount(), 1u);
    std::set<std::string> looks;
    // Enough draws to see all three looks: if they are equally likely, the chance of missing one
    // is about 3 x (2/3)^30, or 1 in 64,000. No frame is stepped in the loop, so no wave can take
    // the idle bubble.
    for (int i = 0; i < 30; ++i) {
        BubbleController* again = manager->bubblePool->CreatePoolObject();
        ASSERT_EQ(again, first); // reused, not made anew
        auto* renderer = again->gameObject().getComponentInChildren<engine::Renderer>(true);
        looks.insert(renderer->material()->mainTexture()->name());
        // Handing it back each time leaves it as the one idle object for the next request.
        manager->bubblePool->RemovePoolObject(again);
    }
    for (const std::string& look : looks)
        EXPECT_NE(look.find("qiqiu"), std::string::npos) << look;
    EXPECT_EQ(looks.size(), 3u);
}

// The same blade meets the same bubble twice, first on guard and then in a lunge, and only the
// second meeting may score.
TEST_F(BubbleGame, OnlyTheBladeInALungeStrikesABubble) {
    Enter(MiniGameMode::Easy);
    UntilStart();
    HitBubblePlayerController* player = manager->playerController.get();
    // Hold the launched bubble where the blade's point is on guard, motionless.
    BubbleController* bubble = Flying().at(0);
    // Stops the fall so that the bubble stays where the test puts it. The whole test takes at most
    // 20 + 1 + 40 frames after this, about 1 s, so Easy's next bubble, due after 2 s, cannot add
    // to the score.
    bubble->canMove = false;
    const float x = player->transform().position().x;
    bubble->transform().setPosition(glm::vec3(x + 1.35f, 1.18f, 0.f));
    h.step(20);
    EXPECT_EQ(manager->score, 0) << "a touch outside the attack scores nothing";
    EXPECT_FALSE(bubble->hasTouchSomething);
    // A lunge: the blade sweeps through it.
    bubble->transform().setPosition(glm::vec3(x + 1.9f, 1.25f, 0.f));
    // One frame passes between press and release so that the game sees the button held.
    ASSERT_TRUE(h.press("UI Root/GameUI/Attack_Button"));
    h.step();
    h.release("UI Root/GameUI/Attack_Button");
    ASSERT_TRUE(h.stepUntil([&] { return bubble->hasTouchSomething; }, 40));
    // The critical chance is left as it is here: a plain hit gives 1 point, a critical one 3.
    EXPECT_TRUE(manager->score == 1 || manager->score == 3);
    // A hit uses up none of the three misses.
    EXPECT_EQ(manager->FaultTimes(), 3);
    EXPECT_EQ(Text("UI Root/GameUI/Score_Sprite/Label"), std::to_string(manager->score));
    // Easy pays 2 gold a point, so the label reads 2 or 6.
    EXPECT_EQ(Text("UI Root/GameUI/BackGround_Button/Money_Sprite/MoneyValue_Label"),
              std::to_string(manager->score * 2));
}

// The rows cover 99 and 100 points, the two sides of the winning limit: 7 x 2 = 14 and 99 x 3 =
// 297 are paid on a loss, 100 x 5 = 500 on a win.
TEST_F(BubbleGame, GoldPerPointByDifficultyIsPaidWonOrLost) {
    struct Case {
        MiniGameMode mode;
        int points;
        int gold;
        bool win;
    };
    for (Case c : {Case{MiniGameMode::Easy, 7, 14, false}, Case{MiniGameMode::Normal, 99, 297, false},
                   Case{MiniGameMode::Hard, 100, 500, true}}) {
        SCOPED_TRACE(c.points);
        Enter(c.mode);
        // Gold from the earlier rows is still saved, so the payment is checked as a difference.
        const int before = PlayerPrefsManager::Gold();
        UntilStart();
        // Without criticals each GetScore call adds exactly one point, which the row's totals
        // depend on.
        manager->criticalProbality = 0.f;
        for (int i = 0; i < c.points; ++i)
            manager->GetScore();
        EXPECT_EQ(Text("UI Root/GameUI/BackGround_Button/Money_Sprite/MoneyValue_Label"),
                  std::to_string(c.gold));
        // No frame is stepped between this click and the checks on finish, gold and animation: the
        // ending takes effect within the click itself.
        ASSERT_TRUE(h.click("UI Root/GameUI/BackGround_Button"));
        EXPECT_TRUE(manager->isGameFinish);
        EXPECT_EQ(manager->isWin, c.win);
        EXPECT_EQ(PlayerPrefsManager::Gold(), before + c.gold);
        EXPECT_TRUE(manager->playerController->Animator()->IsPlaying(c.win ? "Win" : "Lose"));
        ExpectMiniResult(Result(), c.gold);
        // A second ending pays nothing more.
        manager->GameWin();
        // Setting the misses to 0 is the losing way to end the game, tried here after the winning
        // one; neither may pay again once the game has finished.
        manager->FaultTimes(0);
        EXPECT_EQ(PlayerPrefsManager::Gold(), before + c.gold);
    }
}

// The same button is tried in two states in which it must not end the game. The result of those
// clicks is not checked, since only the game's state matters.
TEST_F(BubbleGame, TheGoldDisplayStopsTheGameOnlyWhilePlaying) {
    Enter(MiniGameMode::Normal);
    h.click("UI Root/GameUI/BackGround_Button");
    EXPECT_FALSE(manager->isGameFinish) << "before the countdown has ended";
    UntilStart();
    ASSERT_TRUE(h.click("UI Root/GameUI/Pause_Button"));
    EXPECT_EQ(engine::Time::timeScale(), 0.f);
    h.click("UI Root/GameUI/BackGround_Button");
    EXPECT_FALSE(manager->isGameFinish) << "while paused";
}

TEST_F(BubbleGame, PauseFreezesTheBubblesAndTheControls) {
    Enter(MiniGameMode::Hard);
    UntilStart();
    // Puts the bubble in mid-air, well within its flight of about a second.
    h.step(10);
    ASSERT_TRUE(h.click("UI Root/GameUI/Pause_Button"));
    EXPECT_TRUE(ui->isGamePause);
    const glm::vec3 p = Flying().at(0)->transform().position();
    const std::size_t used = manager->bubblePool->UsedCount();
    // At Hard's pace 180 frames would bring three more launches and land this bubble, so a wave
    // timer or a movement that ignored the pause would show in the checks below.
    h.step(180);
    // Compared exactly: a frozen bubble may not drift even slightly.
    EXPECT_EQ(Flying().at(0)->transform().position(), p);
    EXPECT_EQ(manager->bubblePool->UsedCount(), used);
    EXPECT_FALSE(h.press("UI Root/GameUI/Attack_Button")) << "the controls are off while paused";
    // Continue from the pause panel.
    PauseController* pause = ui->pauseController;
    ASSERT_NE(pause, nullptr);
    pause->ContinueMethod(nullptr);
    EXPECT_EQ(engine::Time::timeScale(), 1.f);
    EXPECT_FALSE(ui->isGamePause);
    h.step(2);
    EXPECT_NE(Flying().at(0)->transform().position(), p);
}

TEST_F(BubbleGame, HomeOnTheResultLeadsToTheMainMenu) {
    Enter(MiniGameMode::Easy);
    UntilStart();
    // Ends the game with no points scored. The result shows 0 gold, because the pay follows the
    // score and not the win.
    manager->GameWin();
    ExpectMiniResult(Result(), 0);
    h.stepSeconds(1.f);
    ASSERT_TRUE(h.click(MiniButton(Result(), "Home_Button")));
    EXPECT_TRUE(h.stepUntil([&] { return h.activeSceneName() == "MainMenuScene"; }, 600));
}

// ---- reaction game

class ReactionGame : public MiniGames {
protected:
    // Finds the game logic in the world, but the controller and view through MVC_MainController,
    // and does so anew for each scene load.
    void Enter(MiniGameMode mode, bool firstVisit = false) {
        MiniGames::Enter("ReactionGame", mode, firstVisit);
        game = h.world().findObjectOfType<ReactionGameController>();
        ui = MVC_MainController::Instance().GetController<ReactionController>(MVCName::Reaction);
        view = MVC_MainController::Instance().GetView<ReactionView>(MVCName::Reaction);
        ASSERT_TRUE(game && ui && view);
    }
    // Unlike the bubble fixture's version this takes no extra frame, so a test resumes before the
    // first icon has appeared.
    void UntilStart() {
        ASSERT_TRUE(h.stepUntil([&] { return game->isGameStart; }, 400));
    }
    // Returns at once if an icon is already up; otherwise it waits at most 120 steps, about 2 s.
    void UntilIcon() {
        ASSERT_TRUE(h.stepUntil([&] { return game->haveIconNow; }, 120));
    }
    // The matching (or the other) control, clicked as a finger would.
    void Answer(bool right) {
        // True for an attack icon answered rightly and for a defence icon answered wrongly; both
        // call for the attack button. The other two cases press defence.
        const bool attack = game->isAttackIcon == right;
        ASSERT_TRUE(h.click(attack ? "UI Root/GameUI/Attack_Button" : "UI Root/GameUI/Defence_Button"));
    }
    GameFinishUI* Result() const { return ui->gameFinishUI; }
    ReactionGameController* game = nullptr;
    ReactionController* ui = nullptr;
    ReactionView* view = nullptr;
};

// Plays 45 s at each difficulty with right answers only and records each new icon lifetime. Easy
// drops by 0.12 from 2 to 1.28, Normal by 0.08 from 1.5 to 0.94, Hard by 0.05 from 1 to 0.7.
TEST_F(ReactionGame, IconsSpeedUpEveryFiveSecondsToTheDifficultysLimit) {
    struct Case {
        MiniGameMode mode;
        std::vector<float> lifetimes;
        int gold;
    };
    for (const Case& c :
         {Case{MiniGameMode::Easy, {2.f, 1.88f, 1.76f, 1.64f, 1.52f, 1.4f, 1.28f}, 2},
          Case{MiniGameMode::Normal, {1.5f, 1.42f, 1.34f, 1.26f, 1.18f, 1.1f, 1.02f, 0.94f}, 3},
          Case{MiniGameMode::Hard, {1.f, 0.95f, 0.9f, 0.85f, 0.8f, 0.75f, 0.7f}, 5}}) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        Enter(c.mode);
        EXPECT_EQ(game->multipleValue, c.gold);
        UntilStart();
        game->criticalProbality = 0.f;
        // Starts with the initial lifetime, so the list holds one entry more than there are
        // speed-ups.
        std::vector<float> seen{game->iconRemainingTime};
        double lastStep = engine::Time::time();
        // The longest table row, Normal, has its seventh and last change at about 35 s. The
        // remaining time covers two more 5 s intervals, in which a lifetime that went below its
        // limit would add an entry.
        for (int frame = 0; frame < 60 * 45 && !game->isGameFinish; ++frame) {
            // Answering after 0.3 s stays well inside the shortest lifetime, 0.7 s, so no icon
            // times out and ends the round.
            if (game->haveIconNow && game->curShowTime > 0.3f) Answer(true);
            h.step();
            if (game->iconRemainingTime != seen.back()) {
                seen.push_back(game->iconRemainingTime);
                // The margin of 0.1 s is six frames.
                EXPECT_NEAR(engine::Time::time() - lastStep, 5.0, 0.1);
                lastStep = engine::Time::time();
            }
        }
        // Shows that the loop ran its full time and was not cut short by a fault.
        ASSERT_FALSE(game->isGameFinish);
        ASSERT_EQ(seen.size(), c.lifetimes.size());
        for (std::size_t i = 0; i < seen.size(); ++i)
            EXPECT_NEAR(seen[i], c.lifetimes[i], 1e-4f) << i;
        // The money label is crushes x gold per crush.
        EXPECT_EQ(ui->MoneyValue_Label->text(), std::to_string(game->crushCount * c.gold));
    }
}

TEST_F(ReactionGame, AnIconTimesOutAtItsLifetimeAtTheEndOfItsPath) {
    Enter(MiniGameMode::Normal);
    UntilStart();
    UntilIcon();
    // It starts at rightBorder and has moved for one frame.
    EXPECT_NEAR(game->iconTrans->localPosition().x, game->rightBorder.x, game->iconMoveSpeed / 59.f);
    // Normal's first lifetime of 1.5 s gives 90 frames. After 87 the icon must still be alive and
    // close to leftBorder; five more pass the 90th and the miss ends the game.
    const int frames = static_cast<int>(game->iconRemainingTime * 60.f);
    h.step(frames - 3);
    EXPECT_FALSE(game->isGameFinish);
    EXPECT_NEAR(game->iconTrans->localPosition().x, game->leftBorder.x, 30.f);
    h.step(5);
    EXPECT_TRUE(game->isGameFinish) << "a missed icon is the one fault allowed";
    // The kind of icon is not fixed, so the expected sprite is chosen from isAttackIcon.
    EXPECT_EQ(view->Icon_Sprite->spriteName(), game->isAttackIcon ? "game_gongji_2_1" : "game_fangyu_2_1");
    EXPECT_TRUE(view->MarkerShown(ReactionView::Miss));
}

// Follows one round through the states in which a press is ignored, then one right answer and one
// wrong one, and checks what is paid and when.
TEST_F(ReactionGame, PressesBeforeTheStartOrWithoutAnIconDoNothingAndAWrongPressEnds) {
    Enter(MiniGameMode::Easy);
    EXPECT_FALSE(h.click("UI Root/GameUI/Attack_Button")) << "the controls are off before the countdown ends";
    // These direct calls go past the disabled buttons, so the game's own methods have to ignore
    // them before the start too.
    game->AttackButtonMethod();
    game->DefenceButtonMethod();
    ui->FinishEarlierMethod();
    EXPECT_FALSE(game->isGameFinish);
    UntilStart();
    ASSERT_FALSE(game->haveIconNow);
    Answer(false);
    EXPECT_FALSE(game->isGameFinish) << "no icon is shown yet";
    UntilIcon();
    game->criticalProbality = 0.f;
    Answer(true);
    EXPECT_EQ(game->crushCount, 1);
    UntilIcon();
    Answer(false);
    EXPECT_TRUE(game->isGameFinish);
    EXPECT_FALSE(game->isWin);
    EXPECT_EQ(game->FaultTimes(), 0);
    // Read after the game has ended but before the result opens. The bubble game pays at the
    // ending itself; here the 2 gold, one crush at 2, arrive with the result screen.
    const int before = PlayerPrefsManager::Gold();
    ExpectMiniResult(Result(), 2);
    EXPECT_EQ(PlayerPrefsManager::Gold(), before + 2) << "paid when the result opens";
    // Tries to end the finished game again through the gold display, then gives a second payment a
    // full second to show up.
    h.click("UI Root/GameUI/BackGround_Button");
    h.stepSeconds(1.f);
    EXPECT_EQ(PlayerPrefsManager::Gold(), before + 2) << "paid once";
}

// Starts from 98 so that one critical answer, worth 3, jumps past 100 to 101 without landing on
// it. The win must therefore hold for any count from 100 up.
TEST_F(ReactionGame, ACriticalPastNinetyEightCrushesWins) {
    Enter(MiniGameMode::Hard);
    UntilStart();
    UntilIcon();
    game->crushCount = 98;
    game->criticalProbality = 1.f;
    Answer(true);
    EXPECT_EQ(game->crushCount, 101);
    // A critical answer counts 3 for both kinds of icon, but the critical marker belongs to attack
    // icons; a defence icon shows Good.
    EXPECT_TRUE(view->MarkerShown(game->isAttackIcon ? ReactionView::Critical : ReactionView::Good));
    UntilIcon();
    // Passing 100 does not stop the play by itself. The wrong press ends it, and the ending counts
    // as a win because of the crushes.
    Answer(false);
    EXPECT_TRUE(game->isWin);
    const int before = PlayerPrefsManager::Gold();
    // 101 crushes at Hard's 5 gold each.
    ExpectMiniResult(Result(), 505);
    EXPECT_EQ(PlayerPrefsManager::Gold(), before + 505);
}

TEST_F(ReactionGame, PauseFreezesTheIcon) {
    Enter(MiniGameMode::Easy);
    UntilStart();
    UntilIcon();
    h.step(10);
    ASSERT_TRUE(h.click("UI Root/GameUI/Pause_Button"));
    const float x = game->iconTrans->localPosition().x;
    const float shown = game->curShowTime;
    // 600 frames are 10 s, five times Easy's first icon lifetime of 2 s, so an icon that still
    // aged would have timed out.
    h.step(600);
    EXPECT_FALSE(game->isGameFinish);
    EXPECT_EQ(game->iconTrans->localPosition().x, x);
    EXPECT_EQ(game->curShowTime, shown);
    ui->AttackMethod(); // a click while paused is not passed on
    ui->DefenceMethod();
    EXPECT_FALSE(game->isGameFinish);
    ui->pauseController->ContinueMethod(nullptr);
    h.step(2);
    // Icons travel from right to left, so a smaller x means that it moves again.
    EXPECT_LT(game->iconTrans->localPosition().x, x);
}

// The flag is set for a first visit before the scene loads and must already be cleared on entry,
// so the instructions appear only once. They hold back the countdown until the tap.
TEST_F(ReactionGame, TheFirstVisitShowsTheInstructionsUntilATap) {
    Enter(MiniGameMode::Easy, true);
    EXPECT_TRUE(game->isGuideShow);
    ASSERT_NE(game->reminderObj, nullptr);
    EXPECT_TRUE(game->reminderObj->activeInHierarchy());
    EXPECT_FALSE(PlayerPrefsManager::isFirstInReactionGame());
    h.stepSeconds(5.f);
    EXPECT_FALSE(game->isGameStart) << "the countdown waits for the tap";
    h.pointerDown(glm::vec2(640.f, 360.f));
    h.step();
    h.pointerUp(glm::vec2(640.f, 360.f));
    EXPECT_FALSE(game->reminderObj->activeInHierarchy());
    UntilStart();
}

// Plays four icons by keyboard, through a ControlShortcuts system added to the engine for this
// test.
TEST_F(ReactionGame, TheAttackAndBlockKeysAnswerTheIcons) {
    ControlShortcuts shortcuts;
    // The engine is given a pointer to a local object. It has to be removed before the test body
    // ends, because the harness is a fixture member and outlives it.
    h.engine().addSystem(&shortcuts);
    Enter(MiniGameMode::Normal);
    UntilStart();
    game->criticalProbality = 0.f;
    for (int i = 0; i < 4; ++i) {
        UntilIcon();
        h.tapKey(game->isAttackIcon ? engine::Key::J : engine::Key::L);
        // Gives the key press a few frames to reach the game before UntilIcon looks for the next
        // icon.
        h.step(3);
    }
    EXPECT_EQ(game->crushCount, 4);
    EXPECT_FALSE(game->isGameFinish);
    h.engine().removeSystem(&shortcuts);
}

TEST_F(ReactionGame, RetryOnTheResultPlaysAgain) {
    Enter(MiniGameMode::Easy);
    UntilStart();
    // Ends the round with no crushes, so the result shows 0 gold.
    ui->FinishEarlierMethod();
    ExpectMiniResult(Result(), 0);
    h.stepSeconds(1.f);
    ASSERT_TRUE(h.click(MiniButton(Result(), "Retry_Button")));
    // Retry does not load the game directly but passes through LoadingScene, so both stages are
    // awaited in order.
    ASSERT_TRUE(h.stepUntil([&] { return h.activeSceneName() == "LoadingScene"; }, 60));
    EXPECT_TRUE(h.stepUntil([&] { return h.activeSceneName() == "ReactionGame"; }, 600));
}

} // namespace
