// The guided first bout in the real guide scene, headless: the whole script pressed
// through its lifted controls, wrong controls while a lesson waits, the back key during a
// lesson, the flags after the end, a restart in the middle, and the bot.
#include "bout/PauseController.h"
#include "data/PlayerPrefsManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/TweenColor.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISprite.h"
#include "fencing/EnemyController.h"
#include "fencing/PlayerController.h"
#include "framework/FirstSceneController.h"
#include "framework/GameData.h"
#include "framework/LaunchOptions.h"
#include "framework/MVCName.h"
#include "framework/MVC_MainController.h"
#include "tests/harness/ScenarioHarness.h"
#include "tutorial/GuideAutoplayBot.h"
#include "tutorial/GuideSceneController.h"
#include "tutorial/NewbieGuideController.h"
#include "tutorial/NewbieGuideModel.h"
#include "tutorial/NewbieGuideView.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const std::string kPanel = "UI Root/Player_Control_Panel/";
const char* const kControls[] = {"Back_Button", "Foward_Button", "Attack_Button", "Block_Button",
                                 "Skill_Button"};

class GuideScene : public ::testing::Test {
protected:
    void SetUp() override {
        LaunchOptions::autoplay.reset();
        LaunchOptions::quitAfterBout = false;
    }
    void TearDown() override {
        FirstSceneController::firstTarget.clear();
        LaunchOptions::autoplay.reset();
    }

    // Boots through the first scene straight into the guide, as a fresh player's Play does.
    void Enter() {
        FirstSceneController::firstTarget = "GuideScene";
        ASSERT_TRUE(h.loadScene("InitiateScene"));
        ASSERT_TRUE(h.stepUntil([this] { return h.activeSceneName() == "GuideScene"; }));
        h.step();
        guide = h.component<GuideSceneController>("Main Camera");
        auto& mvc = MVC_MainController::Instance();
        controller = mvc.GetController<NewbieGuideController>(MVCName::NewbieGuide);
        model = mvc.GetModel<NewbieGuideModel>(MVCName::NewbieGuide);
        view = mvc.GetView<NewbieGuideView>(MVCName::NewbieGuide);
        ASSERT_TRUE(guide && controller && model && view);
        player = guide->playerController.get();
        enemy = guide->enemeyController.get();
        ASSERT_TRUE(player && enemy);
    }

    // Holds a step control until the script moves on to the given lesson.
    void StepUntilLesson(const char* control, int next) {
        ASSERT_TRUE(h.press(kPanel + control)) << control;
        ASSERT_TRUE(h.stepUntil([&] { return guide->lesson >= next; }, 900)) << "holding " << control;
        h.release(kPanel + control);
        h.step();
    }
    // Until the given lesson waits for its control with time stopped.
    void UntilWaiting(int lesson) {
        ASSERT_TRUE(h.stepUntil([&] { return guide->lesson == lesson && guide->isGuidePaused; }, 1800))
            << "lesson " << lesson << " never waited (at lesson " << guide->lesson << ")";
        h.step(30); // the board darkens in real time
    }
    void ToAttackLesson() {
        StepUntilLesson("Back_Button", 2);
        StepUntilLesson("Foward_Button", 3);
        UntilWaiting(3);
    }
    std::vector<std::string> ActiveControls() const {
        std::vector<std::string> names;
        for (const char* name : kControls)
            if (h.find(kPanel + name)) names.emplace_back(name);
        return names;
    }
    bool Marked(const char* control) const { return h.find(kPanel + control + "/Mark") != nullptr; }
    float BoardAlpha() const {
        return h.component<engine::UISprite>(kPanel + "BlackBoard_Sprite")->color().a;
    }

    ScenarioHarness h;
    GuideSceneController* guide = nullptr;
    NewbieGuideController* controller = nullptr;
    std::shared_ptr<NewbieGuideModel> model;
    NewbieGuideView* view = nullptr;
    PlayerController* player = nullptr;
    EnemyController* enemy = nullptr;
};

TEST_F(GuideScene, PressingExactlyTheLiftedControlsPlaysTheWholeScriptIntoTheFirstBout) {
    Enter();
    ASSERT_TRUE(PlayerPrefsManager::NewbieGuide_1());
    // Lesson 1: only the back control, time runs, the hint names the key and pad button.
    EXPECT_EQ(ActiveControls(), std::vector<std::string>{"Back_Button"});
    EXPECT_TRUE(Marked("Back_Button"));
    EXPECT_EQ(engine::Time::timeScale(), 1.f);
    EXPECT_EQ(view->reminderLabel->text(), GuideSceneController::MoveBackHint());
    EXPECT_NE(view->reminderLabel->text().find("(A or Left, pad Left)"), std::string::npos);
    StepUntilLesson("Back_Button", 2);
    EXPECT_TRUE(Marked("Foward_Button"));
    EXPECT_FALSE(Marked("Back_Button"));
    StepUntilLesson("Foward_Button", 3);

    // Lesson 3: the opponent walks on, then time stops with the attack lifted.
    UntilWaiting(3);
    EXPECT_FLOAT_EQ(player->transform().position().x, h.find("MarkFowardPoint")->transform().position().x);
    EXPECT_FLOAT_EQ(enemy->transform().position().x, h.find("EnemyBornPoint")->transform().position().x);
    EXPECT_EQ(engine::Time::timeScale(), 0.f);
    EXPECT_NEAR(BoardAlpha(), 0.6f, 1e-3f);
    EXPECT_TRUE(Marked("Attack_Button"));
    EXPECT_EQ(view->attackSprite->depth(), NewbieGuideView::kShownDepth);
    EXPECT_EQ(view->reminderLabel->text(), GuideSceneController::AttackHint());
    ASSERT_TRUE(h.click(kPanel + "Attack_Button"));
    EXPECT_EQ(engine::Time::timeScale(), 1.f);
    EXPECT_FALSE(Marked("Attack_Button"));

    // Lesson 4: the attack scored; the opponent came in and waits for the block.
    UntilWaiting(4);
    EXPECT_EQ(model->playerScore, 1) << "the first attack is a scoring touch";
    EXPECT_EQ(h.component<engine::UILabel>("UI Root/Upper_Panel/PlayerInfo_Sprite/Score_Label")->text(), "1");
    EXPECT_LE(guide->Distance(), guide->distance + 0.2f);
    EXPECT_TRUE(Marked("Block_Button"));
    EXPECT_EQ(view->attackSprite->depth(), NewbieGuideView::kHiddenDepth);
    EXPECT_EQ(view->blockSprite->depth(), NewbieGuideView::kShownDepth);
    // The block control shows its own pressed look while held.
    ASSERT_TRUE(h.press(kPanel + "Block_Button"));
    EXPECT_EQ(view->blockSprite->spriteName(), "anniu");
    h.step();
    h.release(kPanel + "Block_Button");
    EXPECT_EQ(view->blockSprite->spriteName(), "anniu2");

    // Lesson 5: the counter-attack once the opponent has backed off.
    UntilWaiting(5);
    EXPECT_GE(guide->Distance(), 2.6f);
    EXPECT_EQ(model->enemyScore, 0) << "the block stopped the opponent's attack";
    EXPECT_TRUE(Marked("Attack_Button"));
    ASSERT_TRUE(h.click(kPanel + "Attack_Button"));

    // Lesson 6: the skill from a distance.
    UntilWaiting(6);
    EXPECT_GE(guide->Distance(), 4.5f);
    EXPECT_TRUE(Marked("Skill_Button"));
    EXPECT_EQ(view->reminderLabel->text(), GuideSceneController::SkillHint());
    ASSERT_TRUE(h.click(kPanel + "Skill_Button"));

    // The end: the coach fades in; taps before that do nothing.
    ASSERT_TRUE(h.stepUntil([this] { return h.find("UI Root/Coach_Sprite") != nullptr; }, 1800));
    EXPECT_FALSE(guide->WaitingForTap());
    h.tapKey(engine::Key::Return);
    h.step(3);
    EXPECT_EQ(h.activeSceneName(), "GuideScene");
    ASSERT_TRUE(h.stepUntil([this] { return guide->WaitingForTap(); }, 600));
    EXPECT_FALSE(h.find("UI Root/Upper_Panel"));
    EXPECT_FALSE(h.find("UI Root/Player_Control_Panel"));
    EXPECT_FALSE(PlayerPrefsManager::NewbieGuide_1()) << "the first stage is done";
    EXPECT_TRUE(PlayerPrefsManager::NewbieGuide_2()) << "the first real bout is still ahead";
    EXPECT_EQ(h.prefs().getInt("NewbieGuide_1"), 0);
    // The keyboard alone finishes the guide: Enter starts the bout.
    GameData::gameMode = GameMode::Time;
    h.tapKey(engine::Key::Return);
    ASSERT_TRUE(h.stepUntil([this] { return h.activeSceneName() == "FightingScene"; }, 600));
    EXPECT_EQ(GameData::gameMode, GameMode::Regular);
    EXPECT_EQ(engine::Time::timeScale(), 1.f);
}

TEST_F(GuideScene, WhileALessonWaitsOtherControlsDoNothingAndTimeStaysFrozen) {
    Enter();
    ToAttackLesson();
    const glm::vec3 playerAt = player->transform().position();
    const glm::vec3 enemyAt = enemy->transform().position();
    const double clock = engine::Time::time();
    // The step controls are still on screen but cannot be pressed; the others are hidden.
    for (const char* other : {"Back_Button", "Foward_Button", "Block_Button", "Skill_Button"})
        EXPECT_FALSE(h.press(kPanel + other)) << other;
    for (engine::Key key : {engine::Key::A, engine::Key::D, engine::Key::K, engine::Key::L})
        h.tapKey(key);
    h.step(120);
    EXPECT_EQ(engine::Time::timeScale(), 0.f);
    EXPECT_EQ(engine::Time::time(), clock);
    EXPECT_EQ(player->transform().position(), playerAt);
    EXPECT_EQ(enemy->transform().position(), enemyAt);
    EXPECT_EQ(guide->lesson, 3);
    EXPECT_TRUE(guide->isGuidePaused);
    // The lesson's control goes once: a second press before the next lesson does nothing.
    ASSERT_TRUE(h.click(kPanel + "Attack_Button"));
    EXPECT_FALSE(h.press(kPanel + "Attack_Button"));
    controller->AttackSmallGuide(*h.find(kPanel + "Attack_Button"), true);
    UntilWaiting(4);
    EXPECT_EQ(model->playerScore, 1);
}

TEST_F(GuideScene, AnOpponentAlreadyInReachDoesNotWalkInAndTheBlockLessonFollows) {
    Enter();
    ToAttackLesson();
    guide->distance = 100.f; // whatever the attack leaves, the fencers count as engaged
    bool walkedIn = false;
    ASSERT_TRUE(h.click(kPanel + "Attack_Button"));
    ASSERT_TRUE(h.stepUntil(
        [&] {
            walkedIn = walkedIn || enemy->curEnumState == CharactorState::MoveFoward;
            return guide->lesson == 4 && guide->isGuidePaused;
        },
        600));
    EXPECT_FALSE(walkedIn);
    EXPECT_TRUE(Marked("Block_Button"));
}

TEST_F(GuideScene, TheBackKeyPausesALessonAndContinuingLeavesItWaiting) {
    Enter();
    // While time runs (lesson 1): pause and continue as in a bout.
    h.tapKey(engine::kBackKey);
    h.step(2);
    ASSERT_NE(h.find("UI Root/PausePanel"), nullptr);
    EXPECT_EQ(engine::Time::timeScale(), 0.f);
    EXPECT_FALSE(player->canPressButton);
    h.tapKey(engine::kBackKey);
    h.step(2);
    EXPECT_EQ(h.find("UI Root/PausePanel"), nullptr);
    EXPECT_EQ(engine::Time::timeScale(), 1.f);

    ToAttackLesson();
    h.tapKey(engine::kBackKey);
    h.step(2);
    ASSERT_NE(h.find("UI Root/PausePanel"), nullptr);
    // The lesson's control waits with the rest while the panel is open.
    ASSERT_TRUE(h.click(kPanel + "Attack_Button"));
    EXPECT_TRUE(guide->isGuidePaused);
    EXPECT_TRUE(Marked("Attack_Button"));
    EXPECT_EQ(engine::Time::timeScale(), 0.f);
    h.tapKey(engine::kBackKey);
    h.step(2);
    EXPECT_EQ(h.find("UI Root/PausePanel"), nullptr);
    EXPECT_EQ(engine::Time::timeScale(), 0.f) << "continuing leaves the lesson waiting";
    EXPECT_TRUE(player->canPressButton);
    ASSERT_TRUE(h.click(kPanel + "Attack_Button"));
    EXPECT_EQ(engine::Time::timeScale(), 1.f);
    EXPECT_FALSE(guide->isGuidePaused);
}

TEST_F(GuideScene, LeavingInTheMiddleKeepsTheFlagAndTheGuideStartsAgainFromTheBeginning) {
    Enter();
    ToAttackLesson();
    // Quit from the pause panel: the menu, with the first stage still pending and time running.
    h.tapKey(engine::kBackKey);
    h.step(2);
    auto* pause = h.component<PauseController>("UI Root/PausePanel");
    ASSERT_NE(pause, nullptr);
    EXPECT_EQ(PauseController::QuitTarget(), "MainMenuScene");
    pause->QuitMethod(nullptr);
    ASSERT_TRUE(h.stepUntil([this] { return h.activeSceneName() == "MainMenuScene"; }, 600));
    EXPECT_EQ(engine::Time::timeScale(), 1.f);
    EXPECT_TRUE(PlayerPrefsManager::NewbieGuide_1());

    // The game closes in the middle of the guide and opens again: the guide starts over.
    Enter();
    ToAttackLesson();
    h.restart();
    EXPECT_EQ(h.prefs().getInt("NewbieGuide_1"), 1);
    Enter();
    EXPECT_EQ(guide->lesson, 1);
    EXPECT_FALSE(guide->isGuidePaused);
    EXPECT_EQ(engine::Time::timeScale(), 1.f);
    EXPECT_EQ(ActiveControls(), std::vector<std::string>{"Back_Button"});
    EXPECT_EQ(model->playerScore, 0);
    EXPECT_FLOAT_EQ(player->transform().position().x, h.find("PlayerBornPoint")->transform().position().x);
}

TEST_F(GuideScene, TheOpponentTakesNoDecisionsOfItsOwn) {
    Enter();
    ToAttackLesson();
    // Time runs with the opponent in reach and idle: it neither steps nor attacks by itself.
    engine::Time::setTimeScale(1.f);
    guide->isGuidePaused = false;
    enemy->transform().setPosition(player->transform().position() + glm::vec3(1.5f, 0.f, 0.f));
    const float x = enemy->transform().position().x;
    for (int i = 0; i < 600; ++i) {
        h.step();
        ASSERT_EQ(enemy->curEnumState, CharactorState::Idle) << "frame " << i;
    }
    EXPECT_NEAR(enemy->transform().position().x, x, 1e-3f);
}

TEST_F(GuideScene, TheBotFollowsTheGuideIntoTheFirstBout) {
    LaunchOptions::autoplay = true;
    Enter();
    ASSERT_TRUE(h.stepUntil([this] { return h.activeSceneName() == "FightingScene"; }, 60 * 90));
    EXPECT_FALSE(PlayerPrefsManager::NewbieGuide_1());
    EXPECT_TRUE(PlayerPrefsManager::NewbieGuide_2());
}

} // namespace
