#include "tests/harness/ScenarioHarness.h"

#include "career/ClubUI.h"
#include "career/GameMenuUI.h"
#include "data/PlayerPrefsManager.h"
#include "framework/AudioManager.h"
#include "framework/BackListener.h"
#include "framework/GameData.h"
#include "framework/SceneManager.h"
#include "platform/Platform.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/Transform.h"
#include "engine/ui/UINavigator.h"
#include "engine/ui/UIToggle.h"
#include "engine/ui/UIWidget.h"

#include <gtest/gtest.h>

namespace {

const std::string kMenu = "UI Root/MainMenu_Panel/";

// Boots through the first scene to the main menu, as at start-up.
void bootToMenu(ScenarioHarness& h) {
    ASSERT_TRUE(h.loadScene("InitiateScene"));
    ASSERT_TRUE(h.stepUntil([&] { return h.activeSceneName() == "MainMenuScene"; }, 60));
    h.step(2);
}

// The menu shown again (after the store was set up for a test).
void reloadMenu(ScenarioHarness& h) {
    ASSERT_TRUE(h.loadScene("MainMenuScene"));
    h.step(2);
}

TEST(MainMenu, PlayLeadsToTheGuideTheSecondGuidedBoutOrTheMap) {
    const struct {
        bool guide1, guide2;
        const char* scene;
    } cases[] = {
        {true, true, "GuideScene"},
        {false, true, "FightingScene"},
        {false, false, "GameMenuScene"},
    };
    for (const auto& c : cases) {
        ScenarioHarness h;
        GameMenuUI::isFirstIN = true;
        bootToMenu(h);
        PlayerPrefsManager::NewbieGuide_1(c.guide1);
        PlayerPrefsManager::NewbieGuide_2(c.guide2);
        GameData::gameMode = GameMode::Time;
        ASSERT_TRUE(h.click(kMenu + "Play_Button"));
        EXPECT_EQ(SceneManager::Instance().targetName, c.scene) << c.guide1 << c.guide2;
        // The flags are the guide's and the bout's to clear, never the menu's.
        EXPECT_EQ(PlayerPrefsManager::NewbieGuide_1(), c.guide1);
        EXPECT_EQ(PlayerPrefsManager::NewbieGuide_2(), c.guide2);
        if (std::string(c.scene) == "FightingScene") {
            EXPECT_EQ(GameData::gameMode, GameMode::Regular);
        }
        EXPECT_FALSE(PlayerPrefsManager::IsNewUser());
    }
}

TEST(MainMenu, MenuMusicAndTheKeyboardAlonePlays) {
    ScenarioHarness h;
    GameMenuUI::isFirstIN = true;
    bootToMenu(h);
    AudioManager* audio = AudioManager::Instance();
    ASSERT_NE(audio, nullptr);
    ASSERT_NE(audio->curBgm(), nullptr);
    EXPECT_EQ(audio->curBgm()->name(), "BGM_Menu");
    // Return presses the focused main button, which is Play: after the guide, the first bout.
    PlayerPrefsManager::NewbieGuide_1(false);
    h.tapKey(engine::Key::Return);
    ASSERT_TRUE(h.stepUntil([&] { return h.activeSceneName() == "FightingScene"; }, 120));
    // The new screen starts without the menu's focus frame.
    h.step(60);
    EXPECT_EQ(h.world().find(std::string("UI Root/") + engine::UINavigator::kFrameName), nullptr);
    // The bout pauses the music for the crowd's noise.
    ASSERT_NE(audio->audioSource.get(), nullptr);
    EXPECT_TRUE(audio->audioSource->isPaused());
    EXPECT_FALSE(audio->tempSourcesObj.empty());
    // Back on the menu its music plays again.
    SceneManager::Instance().LoadScene("MainMenuScene");
    ASSERT_TRUE(h.stepUntil([&] { return h.activeSceneName() == "MainMenuScene"; }, 120));
    h.step(2);
    EXPECT_TRUE(audio->audioSource->isPlaying());
    EXPECT_EQ(audio->curBgm()->name(), "BGM_Menu");
}

// Every panel of the menu closes on the back key, hands the menu back its buttons and
// leaves nothing on the back-key stack; the quit panel opens on the back key itself.
TEST(MainMenu, BackKeyClosesEveryPanel) {
    ScenarioHarness h;
    h.registerScene("HitBubblesGame", [] {});
    h.registerScene("ReactionGame", [] {});
    bootToMenu(h);
    PlayerPrefsManager::ArenaButtonState(1);
    PlayerPrefsManager::IsNewUser(false);
    PlayerPrefsManager::hasSaleFirstShow(true); // no sale offer over the menu
    reloadMenu(h);
    auto* menu = h.component<GameMenuUI>("UI Root");
    ASSERT_NE(menu, nullptr);

    const struct {
        const char* button; // empty: the back key opens it
        const char* panel;
        GameMenuUI::curInterface state;
    } panels[] = {
        {"", "UI Root/Exit_Panel", GameMenuUI::curInterface::Quit},
        {"Setting_Button", "UI Root/SettingParent/SettingBackGround_Sprite",
         GameMenuUI::curInterface::Setting},
        {"Ranking_Button", "UI Root/Ranking_Parent", GameMenuUI::curInterface::Ranking},
        {"DailyLogin_Button", "UI Root/DailyLoginParent/DailyLogin_Sprite",
         GameMenuUI::curInterface::DailyLogin},
    };
    for (const auto& p : panels) {
        if (*p.button)
            ASSERT_TRUE(h.click(kMenu + p.button)) << p.button;
        else
            h.tapKey(engine::kBackKey);
        h.step(2);
        ASSERT_NE(h.find(p.panel), nullptr) << p.panel;
        EXPECT_EQ(menu->cur_Interface, p.state);
        // Menu buttons are ignored while a panel is open.
        if (*p.button) {
            h.click(kMenu + "Play_Button");
            EXPECT_EQ(h.activeSceneName(), "MainMenuScene");
        }
        h.tapKey(engine::kBackKey);
        h.step(2);
        EXPECT_EQ(h.find(p.panel), nullptr) << p.panel;
        EXPECT_EQ(menu->cur_Interface, GameMenuUI::curInterface::None) << p.panel;
        EXPECT_TRUE(BackListener::backStack.empty()) << p.panel;
    }
    EXPECT_NE(h.find(kMenu + "Play_Button"), nullptr);

    // A tap beside an open panel closes it as its own close button would.
    for (const char* button : {"Setting_Button", "Ranking_Button", "DailyLogin_Button"}) {
        ASSERT_TRUE(h.click(kMenu + button));
        h.pointerDown({8.f, 8.f});
        h.step();
        h.pointerUp({8.f, 8.f});
        h.step();
        EXPECT_EQ(menu->cur_Interface, GameMenuUI::curInterface::None) << button;
        EXPECT_TRUE(BackListener::backStack.empty()) << button;
    }

    // The club: the back key goes from the difficulty to the game choice, then closes it.
    ASSERT_TRUE(h.click(kMenu + "Club_Button"));
    EXPECT_EQ(h.find(kMenu + "Play_Button"), nullptr);
    ASSERT_TRUE(h.click("UI Root/MiniGame_Parent/GameButtonParent/Reaction_Button"));
    EXPECT_NE(h.find("UI Root/MiniGame_Parent/LevelButtonParent/Hard_Button"), nullptr);
    h.tapKey(engine::kBackKey);
    h.step(2);
    EXPECT_NE(h.find("UI Root/MiniGame_Parent/GameButtonParent/Bubble_Button"), nullptr);
    h.tapKey(engine::kBackKey);
    h.step(2);
    EXPECT_EQ(h.find("UI Root/MiniGame_Parent"), nullptr);
    EXPECT_NE(h.find(kMenu + "Play_Button"), nullptr);
    EXPECT_TRUE(BackListener::backStack.empty());

    // The club starts the chosen game at the chosen difficulty.
    ASSERT_TRUE(h.click(kMenu + "Club_Button"));
    ASSERT_TRUE(h.click("UI Root/MiniGame_Parent/GameButtonParent/Bubble_Button"));
    ASSERT_TRUE(h.click("UI Root/MiniGame_Parent/LevelButtonParent/Normal_Button"));
    EXPECT_EQ(GameData::MiniGameMode, MiniGameMode::Normal);
    EXPECT_EQ(SceneManager::Instance().targetName, "HitBubblesGame");
}

// A scene shown without the loading scene keeps the menu's back-key handlers: they find the
// menu gone and do nothing.
TEST(MainMenu, BackKeyHandlersOutliveNoMenu) {
    ScenarioHarness h;
    bootToMenu(h);
    ASSERT_TRUE(h.click(kMenu + "Setting_Button"));
    ASSERT_FALSE(BackListener::backStack.empty());
    ASSERT_TRUE(h.loadScene("Empty", [] {}));
    h.tapKey(engine::kBackKey);
    h.step(2);
    h.tapKey(engine::kBackKey);
    h.step(2);
    EXPECT_EQ(h.activeSceneName(), "Empty");
}

TEST(MainMenu, SideButtonsCloseUpAndTheClubWaitsForItsGames) {
    ScenarioHarness h;
    bootToMenu(h);
    PlayerPrefsManager::ArenaButtonState(2);
    PlayerPrefsManager::IsNewUser(true);
    PlayerPrefsManager::SetHaveSuit(2, true);
    PlayerPrefsManager::SetHaveSuit(3, true);
    ASSERT_TRUE(h.loadScene("MainMenuScene"));
    // Where the daily login button stands in the layout.
    glm::vec3 dailySlot = h.world().find(kMenu + "DailyLogin_Button")->transform().localPosition();
    h.step(2);
    EXPECT_EQ(h.find(kMenu + "DailyLogin_Button"), nullptr); // a new player
    EXPECT_EQ(h.find(kMenu + "Sale_Button"), nullptr);       // both sale suits owned
    ASSERT_NE(h.find(kMenu + "Ranking_Button"), nullptr);
    EXPECT_EQ(h.find(kMenu + "Ranking_Button")->transform().localPosition(), dailySlot);
    EXPECT_EQ(h.find(kMenu + "Ranking_Button/Reminder_Sprite"), nullptr); // the guide is done
    EXPECT_EQ(h.find(kMenu + "Club_Button"), nullptr);                    // the mini-games are not registered
}

TEST(MainMenu, SettingsStoreMusicAndSwitchNotifications) {
    ScenarioHarness h;
    GameMenuUI::isFirstIN = true;
    bootToMenu(h);
    ASSERT_TRUE(h.click(kMenu + "Setting_Button"));
    const std::string base = "UI Root/SettingParent/SettingBackGround_Sprite/Setting_Parent/";
    ASSERT_TRUE(h.component<engine::UIToggle>(base + "Music_Choice_Parent/Music_Yes_Toggle")->value());
    ASSERT_TRUE(h.click(base + "Music_Choice_Parent/Music_No_Toggle"));
    EXPECT_FALSE(PlayerPrefsManager::openBgm());
    EXPECT_TRUE(AudioManager::Instance()->Mute());
    // Off while the device reports notifications on: they are switched off.
    ASSERT_TRUE(h.click(base + "Push_Choice_Parent/Push_No_Toggle"));
    EXPECT_FALSE(PlayerPrefsManager::openPush());
    EXPECT_EQ(Platform::LastCall(), "setNotificationStatus");
    // On while the device already reports them on: no call.
    ASSERT_TRUE(h.click(base + "Push_Choice_Parent/Push_Yes_Toggle"));
    EXPECT_TRUE(PlayerPrefsManager::openPush());
    EXPECT_EQ(Platform::LastCall(), "isNotificationOn");
    ASSERT_TRUE(h.click("UI Root/SettingParent/SettingBackGround_Sprite/Close_Button"));
    EXPECT_EQ(h.find("UI Root/SettingParent/SettingBackGround_Sprite"), nullptr);
    EXPECT_TRUE(BackListener::backStack.empty());
    // The stored choice draws the toggles next time (the first sale offer shown already).
    PlayerPrefsManager::hasSaleFirstShow(true);
    reloadMenu(h);
    ASSERT_TRUE(h.click(kMenu + "Setting_Button"));
    EXPECT_FALSE(h.component<engine::UIToggle>(base + "Music_Choice_Parent/Music_Yes_Toggle")->value());
    EXPECT_TRUE(h.component<engine::UIToggle>(base + "Music_Choice_Parent/Music_No_Toggle")->value());
}

// The first later showing of the menu pops the black-suit offer once; the back key closes it.
TEST(MainMenu, TheFirstSaleOfferPopsOnAReturnToTheMenu) {
    ScenarioHarness h;
    GameMenuUI::isFirstIN = true;
    bootToMenu(h);
    EXPECT_EQ(h.find("UI Root/Sale_Panel"), nullptr); // not on the first showing
    reloadMenu(h);
    auto* menu = h.component<GameMenuUI>("UI Root");
    ASSERT_NE(h.find("UI Root/Sale_Panel"), nullptr);
    EXPECT_EQ(menu->cur_Interface, GameMenuUI::curInterface::Sale);
    EXPECT_TRUE(PlayerPrefsManager::hasSaleFirstShow());
    h.tapKey(engine::kBackKey);
    h.step(2);
    EXPECT_EQ(h.find("UI Root/Sale_Panel"), nullptr);
    EXPECT_EQ(menu->cur_Interface, GameMenuUI::curInterface::None);
    EXPECT_TRUE(BackListener::backStack.empty());
    reloadMenu(h); // once only
    EXPECT_EQ(h.find("UI Root/Sale_Panel"), nullptr);
    // The sale button opens it by hand.
    ASSERT_TRUE(h.click(kMenu + "Sale_Button"));
    EXPECT_NE(h.find("UI Root/Sale_Panel"), nullptr);
}

TEST(MainMenu, AutomaticSaleDecisions) {
    ScenarioHarness h;
    using Offer = GameMenuUI::SaleOffer;
    const struct {
        bool suit2, suit3, due, firstShown;
        Offer offer;
        bool dueAfter;
    } cases[] = {
        {false, false, false, false, Offer::Black, false}, // the first sale, once
        {false, false, false, true, Offer::None, false},
        {false, false, true, true, Offer::Black, false}, // due while suit 2 is missing
        {true, false, true, true, Offer::Red, false},    // due with suit 2 owned
        {true, true, true, true, Offer::None, true},     // both owned: stays due
    };
    for (const auto& c : cases) {
        PlayerPrefsManager::SetHaveSuit(2, c.suit2);
        PlayerPrefsManager::SetHaveSuit(3, c.suit3);
        PlayerPrefsManager::willSale_2_Show(c.due);
        PlayerPrefsManager::hasSaleFirstShow(c.firstShown);
        EXPECT_EQ(GameMenuUI::DecideAutomaticSale(), c.offer);
        EXPECT_EQ(PlayerPrefsManager::willSale_2_Show(), c.dueAfter);
        EXPECT_TRUE(PlayerPrefsManager::hasSaleFirstShow());
    }
}

} // namespace
