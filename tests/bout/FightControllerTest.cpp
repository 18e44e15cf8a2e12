// The fight controller in a headless fight UI: the clock per mode, the ready sequence's
// timing, the control sprites, pausing and the HUD fade.
#include "bout/FightController.h"
#include "bout/FightView.h"
#include "bout/Judgment.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/ui/TweenAlpha.h"
#include "engine/ui/TweenPosition.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UITexture.h"
#include "framework/GameData.h"
#include "framework/GameManager.h"
#include "framework/MyTimer.h"
#include "tests/bout/BoutTestDoubles.h"
#include "tests/harness/ScenarioHarness.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Works on the current world, so it is called while a scene is being built. A null parent gives a
// root object; otherwise the new object hangs under the parent's transform, and nested Make calls
// read as the hierarchy.
engine::GameObject* Make(const std::string& name, engine::GameObject* parent) {
    return engine::World::current()->createObject(name, parent ? &parent->transform() : nullptr);
}

// Each test calls Start with a mode, then drives the controller and advances time through the
// harness. The fencers are fakes shared with the referee, so a test can read the flags the fight
// code sets on them.
class FightUI : public ::testing::Test {
protected:
    // The HUD panels fade in from transparent, as the fight UI's layout has them.
    static void Fade(engine::TweenAlpha* tween) {
        tween->from = 0.f;
        tween->to = 1.f;
        tween->duration = 0.5f;
    }
    // The mode is stored before the scene is built, so anything that reads it during the load or
    // the first frame finds the right one.
    void Start(GameMode mode) {
        GameData::gameMode = mode;
        ASSERT_TRUE(h.loadScene("FightingScene", [this] {
            engine::GameObject* manager = Make("GameManager", nullptr);
            auto* gm = manager->addComponent<GameManager>();
            engine::GameObject* camera = Make("Main Camera", nullptr);
            gm->myCamera.reset(camera);
            timer = camera->addComponent<MyTimer>();
            judgment = camera->addComponent<Judgment>();

            engine::GameObject* root = Make("UI Root", nullptr);
            // Two nested objects carry the same name: the outer one has the sprite and the alpha
            // tween, the inner one the texture and the position tween. A lookup by name alone
            // cannot tell them apart.
            engine::GameObject* ready = Make("Ready_Sprit", root);
            ready->addComponent<engine::UISprite>();
            ready->addComponent<engine::TweenAlpha>();
            engine::GameObject* banner = Make("Ready_Sprit", ready);
            banner->addComponent<engine::UITexture>()->setWidth(400.f);
            banner->addComponent<engine::TweenPosition>();
            // Starts inactive, so the ready sequence itself has to switch it on.
            ready->setActive(false);

            engine::GameObject* controls = Make("Player_Control_Panel", root);
            controls->addComponent<engine::UIPanel>();
            Fade(controls->addComponent<engine::TweenAlpha>());
            // Each button gets a child named Sprite with a UISprite; the loop after this one adds
            // a second UISprite to the button itself. The direct children of the panel are the
            // buttons, so the nested sprites are not visited there.
            for (const char* b :
                 {"Back_Button", "Foward_Button", "Attack_Button", "Skill_Button", "Block_Button"})
                Make("Sprite", Make(b, controls))->addComponent<engine::UISprite>();
            for (engine::Transform* c : controls->transform().children())
                c->gameObject().addComponent<engine::UISprite>();
            engine::GameObject* upper = Make("Upper_Panel", root);
            upper->addComponent<engine::UIPanel>();
            Fade(upper->addComponent<engine::TweenAlpha>());
            Make("Pause_Button", upper);
            Make("Time_Label", Make("Time_Sprite", upper))->addComponent<engine::UILabel>();
            // Added last, when the whole hierarchy below the root exists for the controller to
            // search.
            fight = root->addComponent<FightController>();
        }));
        // The fencers are handed over after the load but before the first frame runs.
        judgment->playerController = player;
        judgment->enemyController = enemy;
        h.step();
    }

    ScenarioHarness h;
    // Null until Start has built the scene.
    MyTimer* timer = nullptr;
    Judgment* judgment = nullptr;
    FightController* fight = nullptr;
    std::shared_ptr<FakeFencer> player = std::make_shared<FakeFencer>();
    std::shared_ptr<FakeFencer> enemy = std::make_shared<FakeFencer>();
};

TEST_F(FightUI, TheClockIsSetByMode) {
    Start(GameMode::Time);
    EXPECT_EQ(timer->RemainingTime(), 30);
    EXPECT_EQ(fight->view->TimeLabel->text(), "0 : 30");
    EXPECT_TRUE(timer->isPause) << "the clock waits for the first exchange";
}

TEST_F(FightUI, ARankingBoutHasASixtySecondClock) {
    Start(GameMode::Ranking);
    EXPECT_EQ(timer->RemainingTime(), 60);
}

// The steps close in on 3.3 s: after 1.1 + 2.1 = 3.2 s the fencers are still held, after another
// 0.15 s (3.35 s) they are released, the clock runs and the ready sprite is gone.
TEST_F(FightUI, FirstExchangeStarts3_3sAfterTheEntrance) {
    Start(GameMode::Regular);
    fight->CompetitionStart();
    h.stepSeconds(1.1f);
    EXPECT_TRUE(fight->readySpriteBack->activeSelf());
    h.stepSeconds(2.1f);
    EXPECT_FALSE(player->enabled);
    h.stepSeconds(0.15f);
    EXPECT_TRUE(player->enabled);
    EXPECT_TRUE(enemy->enabled);
    EXPECT_TRUE(player->pressButton);
    EXPECT_FALSE(timer->isPause);
    EXPECT_FALSE(fight->readySpriteBack->activeSelf());
}

// Brackets 2.6 s in the same way: still held at 2.5 s, released by 2.65 s.
TEST_F(FightUI, RestartAfterATouchTakes2_6s) {
    Start(GameMode::Regular);
    fight->ResetState();
    h.stepSeconds(2.5f);
    EXPECT_FALSE(player->enabled);
    h.stepSeconds(0.15f);
    EXPECT_TRUE(player->enabled);
    EXPECT_EQ(fight->readyTween->transform().localPosition(), glm::vec3(0.f)) << "a restart does not slide";
}

// Index 3 addresses the skill sprite and index 0 the back sprite; true selects "anniu" and false
// "anniu2".
TEST_F(FightUI, ControlSpritesFollowTheirIndex) {
    Start(GameMode::Regular);
    fight->SetButtonSprite(3, true);
    EXPECT_EQ(fight->skillSprite->spriteName(), "anniu");
    fight->SetButtonSprite(3, false);
    EXPECT_EQ(fight->skillSprite->spriteName(), "anniu2");
    fight->SetButtonSprite(0, true);
    EXPECT_EQ(fight->backSprite->spriteName(), "anniu");
    EXPECT_EQ(fight->fowardSprite->spriteName(), "");
    fight->SetButtonSprite(5, true); // no such control
    fight->SetButtonSprite(-1, true);
    EXPECT_EQ(fight->defenceSprite->spriteName(), "");
}

// The time scale is global state, so the pause has to be undone by ContinueMethod for time to run
// again.
TEST_F(FightUI, PauseStopsTimeAndContinueResumesIt) {
    Start(GameMode::Regular);
    fight->PauseMethod();
    EXPECT_EQ(engine::Time::timeScale(), 0.f);
    fight->ContinueMethod();
    EXPECT_EQ(engine::Time::timeScale(), 1.f);
}

// The HUD is shown first, so the inactive panels at the end result from hiding. Each wait of 1.2 s
// outlasts the 0.5 s fade given to the panels.
TEST_F(FightUI, HidingTheHudDeactivatesBothPanelsOnceFaded) {
    Start(GameMode::Regular);
    fight->UITweenShow(true, 0.f);
    h.stepSeconds(1.2f);
    EXPECT_TRUE(fight->upperTween->gameObject().activeSelf());
    fight->UITweenShow(false, 0.f);
    h.stepSeconds(1.2f);
    EXPECT_FALSE(fight->upperTween->gameObject().activeSelf());
    EXPECT_FALSE(fight->controllTween->gameObject().activeSelf());
}

} // namespace
