// The pause panel's three pages, its back-key handling and where quitting leads.
#include "bout/PauseController.h"
#include "bout/BoutHooks.h"
#include "data/PlayerPrefsManager.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/ui/UIEventListener.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UISprite.h"
#include "framework/BackListener.h"
#include "framework/GameData.h"
#include "tests/harness/ScenarioHarness.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Parents the new object under the given one, or at the top of the scene when parent is null. A
// sprite is added unless the caller declines, as the panel root does. The names given here are the
// path parts that Button and Click look up later.
engine::GameObject* Make(const std::string& name, engine::GameObject* parent, bool sprite = true) {
    engine::GameObject* o =
        engine::World::current()->createObject(name, parent ? &parent->transform() : nullptr);
    if (sprite) o->addComponent<engine::UISprite>();
    return o;
}

// Builds the panel's object tree by hand with just the nodes these tests use, then counts what the
// controller reports through its two events and the two bout hooks.
class PausePanel : public ::testing::Test {
protected:
    void SetUp() override {
        // The callback fills the scene and sets pause. If the load fails, the ASSERT ends SetUp
        // and the test body is skipped, so no test runs with a null pause.
        ASSERT_TRUE(h.loadScene("FightingScene", [this] {
            engine::GameObject* root = Make("PausePanel", nullptr, false);
            root->addComponent<engine::UIPanel>();
            engine::GameObject* page = Make("Pause_Sprite", root);
            Make("Sprite", Make("Continue_Button", page));
            Make("Sprite", Make("Quit_Button", page));
            Make("Close_Button", page);
            engine::GameObject* quit = Make("Quit_Sprite", root);
            Make("Yes_Sprite", Make("Yes_Button", quit));
            Make("No_Sprite", Make("No_Button", quit));
            // Added after both pages, so the whole tree is in place when the controller joins it.
            pause = root->addComponent<PauseController>();
            // The panel starts hidden, so a test that sees it shown knows PauseMethod did it.
            root->setActive(false);
        }));
        pause->E_Pause.Add([this] { ++pauses; });
        pause->E_Continue.Add([this] { ++continues; });
        // These hooks are static and capture the fixture, so they would outlive it; TearDown puts
        // the platform's hooks back before the fixture is destroyed.
        BoutHooks::ShowFeatureView = [this] { ++featureViews; };
        BoutHooks::MySmallAdsCountShow = [this] { ++adCounts; };
    }
    void TearDown() override { BoutHooks::UsePlatform(); }

    // The path is relative to the panel and the result is dereferenced at once, so it must name a
    // node built in SetUp.
    engine::GameObject& Button(const std::string& path) {
        return pause->transform().find(path)->gameObject();
    }
    // Calls the click handler directly, without a pointer or hit test. Each test calls PauseMethod
    // before its first Click.
    void Click(const std::string& path) {
        engine::GameObject& b = Button(path);
        engine::UIEventListener::get(b).onUIClick(b);
    }
    // Both flags are needed: a page can keep its own active flag while the panel above it is
    // hidden.
    bool PausePageShown() const { return pause->gameObject().activeSelf() && pause->pauseObj->activeSelf(); }
    bool QuitPageShown() const { return pause->gameObject().activeSelf() && pause->quitObj->activeSelf(); }

    ScenarioHarness h;
    PauseController* pause = nullptr;
    int pauses = 0, continues = 0, featureViews = 0, adCounts = 0;
};

TEST_F(PausePanel, PauseShowsThePausePageAndTheBackKeyContinues) {
    pause->PauseMethod(nullptr);
    ASSERT_NE(pause->continueFoward, nullptr);
    EXPECT_TRUE(h.errors().empty());
    EXPECT_TRUE(PausePageShown());
    EXPECT_FALSE(pause->quitObj->activeSelf());
    EXPECT_EQ(pauses, 1);
    EXPECT_EQ(featureViews, 1);
    EXPECT_EQ(adCounts, 1);
    ASSERT_EQ(BackListener::backStack.size(), 1u);

    BackListener::HandleBack();
    EXPECT_FALSE(pause->gameObject().activeSelf());
    EXPECT_EQ(continues, 1);
    EXPECT_TRUE(BackListener::backStack.empty());
}

TEST_F(PausePanel, ContinueButtonRemovesTheBackHandlerItPushed) {
    pause->PauseMethod(nullptr);
    Click("Pause_Sprite/Continue_Button");
    EXPECT_FALSE(pause->gameObject().activeSelf());
    EXPECT_EQ(continues, 1);
    // A handler left on the stack would catch the next back key for a panel that is already
    // closed.
    EXPECT_TRUE(BackListener::backStack.empty());
}

TEST_F(PausePanel, BackOnTheConfirmationReturnsToThePausePageThenContinues) {
    pause->PauseMethod(nullptr);
    Click("Pause_Sprite/Quit_Button");
    EXPECT_TRUE(QuitPageShown());
    EXPECT_FALSE(pause->pauseObj->activeSelf());
    BackListener::HandleBack();
    EXPECT_TRUE(PausePageShown());
    // The first back key goes one page back and must not count as continuing; the bout resumes on
    // the second.
    EXPECT_EQ(continues, 0);
    BackListener::HandleBack();
    EXPECT_FALSE(pause->gameObject().activeSelf());
    EXPECT_EQ(continues, 1);
}

TEST_F(PausePanel, NoButtonReturnsToThePausePage) {
    pause->PauseMethod(nullptr);
    Click("Pause_Sprite/Quit_Button");
    Click("Quit_Sprite/No_Button");
    EXPECT_TRUE(PausePageShown());
    // The round trip through the confirmation leaves one handler, the same as a fresh pause.
    EXPECT_EQ(BackListener::backStack.size(), 1u);
}

TEST_F(PausePanel, DuringTheTutorialNoFeatureViewAndNoAdvertCount) {
    // Each round sets one guide flag and clears the other, so either flag alone must silence both
    // hooks. The pause event still fires, hence 2 pauses.
    for (int flag : {1, 2}) {
        PlayerPrefsManager::NewbieGuide_1(flag == 1);
        PlayerPrefsManager::NewbieGuide_2(flag == 2);
        pause->PauseMethod(nullptr);
        pause->ContinueMethod(nullptr);
    }
    EXPECT_EQ(featureViews, 0);
    EXPECT_EQ(adCounts, 0);
    EXPECT_EQ(pauses, 2);
}

TEST_F(PausePanel, PressSwapsBackgroundAndLabel) {
    pause->PauseMethod(nullptr);
    // The confirmation page has not been opened here; the handler is called directly, so that does
    // not matter.
    engine::GameObject& yes = Button("Quit_Sprite/Yes_Button");
    engine::UIEventListener::get(yes).onUIPress(yes, true);
    EXPECT_EQ(pause->quite_YesBack->spriteName(), "button_149_2");
    EXPECT_EQ(pause->quite_YesFoward->spriteName(), "yes2");
    engine::UIEventListener::get(yes).onUIPress(yes, false);
    EXPECT_EQ(pause->quite_YesBack->spriteName(), "button_149_1");
    EXPECT_EQ(pause->quite_YesFoward->spriteName(), "yes1");
}

TEST_F(PausePanel, TheCloseButtonKeepsItsIconThroughAClick) {
    engine::GameObject& close = Button("Pause_Sprite/Close_Button");
    auto* icon = close.getComponent<engine::UISprite>();
    icon->setSpriteName("close_button");
    // The second round shows that reopening the panel keeps the plain icon and that the pressed
    // look is neither stuck nor taken for the normal one. Release comes before the click, as in a
    // real tap.
    for (int round = 0; round < 2; ++round) {
        pause->PauseMethod(nullptr);
        engine::UIEventListener::get(close).onUIPress(close, true);
        EXPECT_EQ(icon->spriteName(), "close_button2") << "its own pressed look";
        engine::UIEventListener::get(close).onUIPress(close, false);
        Click("Pause_Sprite/Close_Button");
        EXPECT_EQ(icon->spriteName(), "close_button");
        EXPECT_FALSE(pause->gameObject().activeSelf());
    }
    EXPECT_EQ(continues, 2);
}

TEST_F(PausePanel, QuittingARankingBoutLeadsToTheMainMenuAnyOtherToTheCityMap) {
    GameData::gameMode = GameMode::Regular;
    EXPECT_EQ(PauseController::QuitTarget(), "GameMenuScene");
    GameData::gameMode = GameMode::Ranking;
    EXPECT_EQ(PauseController::QuitTarget(), "MainMenuScene");
    GameData::gameMode = GameMode::Time;
    // The mode is not Ranking here, so it is the guide flag that sends the player to the main
    // menu.
    PlayerPrefsManager::NewbieGuide_2(true);
    EXPECT_EQ(PauseController::QuitTarget(), "MainMenuScene");
}

} // namespace
