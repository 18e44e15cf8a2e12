/*
 * Drives the career map through its real scenes: a test boots to the main menu, writes the
 * player's progress, opens the map, then clicks, presses keys or lets time pass and reads the
 * outcome. Progress goes in after the boot, which does the first-run initialisation, and before
 * the map is opened, because the map is built from it. Preferences, GameData, the controller
 * registry and the launch options are shared state that the scenes and the tests both read and
 * write. The later tests cover the news lines, a whole trip to a bout and back, and how the map's
 * panels are batched for drawing.
 */
#include "tests/harness/ScenarioHarness.h"

#include "bout/GameFinishUI.h"
#include "career/GameMenuController.h"
#include "career/GameMenuModel.h"
#include "career/GameMenuView.h"
#include "career/InfomationUI.h"
#include "career/NewsAdapter.h"
#include "career/NewsController.h"
#include "data/CSVManager.h"
#include "data/CSV_News.h"
#include "data/PlayerPrefsManager.h"
#include "framework/GameData.h"
#include "framework/GuideState.h"
#include "framework/LaunchOptions.h"
#include "framework/LevelState.h"
#include "framework/MVCName.h"
#include "framework/MVC_MainController.h"

#include "engine/core/World.h"
#include "engine/ui/UIBoxCollider.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIRenderer.h"
#include "engine/ui/UISpace.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UISpriteData.h"
#include "engine/ui/UISystem.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace {

// Where the map's objects live.
const std::string M = "UI Root/GameMenu/";

// PlayerPrefsManager takes level states as plain integers, so the enum values are cast once here.
constexpr int kLock = static_cast<int>(LevelState::Lock);
constexpr int kShow = static_cast<int>(LevelState::AnimationShow);
constexpr int kOpen = static_cast<int>(LevelState::Challenged);

// Rewrites the state of all 54 levels, so nothing is left from an earlier row. For example (3, 4)
// opens cities 1 and 2 fully and levels 1 to 4 of city 3; (1, 0) opens nothing.
void OpenLevels(int lastCity, int lastLevel) {
    for (int city = 1; city <= 9; ++city)
        for (int level = 1; level <= 6; ++level)
            PlayerPrefsManager::SetAllLevelState(
                city < lastCity || (city == lastCity && level <= lastLevel) ? kOpen : kLock, city, level);
}

// Boots to the main menu (first-run initialisation done), rating panel already dealt with.
void BootToMenu(ScenarioHarness& h) {
    ASSERT_TRUE(h.loadScene("InitiateScene"));
    ASSERT_TRUE(h.stepUntil([&] { return h.activeSceneName() == "MainMenuScene"; }, 120));
    // With this flag false the map opens under the rating panel, which would stand in the way of
    // the tests that click the map.
    PlayerPrefsManager::hasRate(true);
}

// Looked up at each call instead of being stored, so a test that opens the map again does not keep
// a controller from the earlier visit.
GameMenuController* Map() {
    return MVC_MainController::Instance().GetController<GameMenuController>(MVCName::GameMenu);
}

// Call this after the progress is written. The two frames let the new scene settle before its
// controller is looked up.
void OpenMap(ScenarioHarness& h) {
    ASSERT_TRUE(h.loadScene("GameMenuScene"));
    h.step(2);
    ASSERT_NE(Map(), nullptr);
}

TEST(GameMenuModel, MaxCityIdIsTheFirstCityWithALockedLevel) {
    ScenarioHarness h;
    BootToMenu(h);
    struct Case {
        int lastCity, lastLevel, expected;
    } cases[] = {
        {1, 1, 1},            // a fresh player
        {1, 0, 1},            // nothing open at all stays on city 1
        {3, 4, 3},            // city 3 still has locked levels
        {3, 6, 3},            // city 4 level 1 locked: the city before it
        {8, 6, 8},            // city 9 level 1 locked
        {9, 5, 9}, {9, 6, 9}, // nothing locked
    };
    // One model serves all the rows, so each answer has to follow the preferences as they stand,
    // not a value kept from the row before.
    GameMenuModel model;
    for (const Case& c : cases) {
        OpenLevels(c.lastCity, c.lastLevel);
        EXPECT_EQ(model.MaxCityID(), c.expected) << "open up to " << c.lastCity << "-" << c.lastLevel;
    }
}

// The first chest needs a star on level 3, the second a won level 6, and the big one all 18 stars:
// 3+3+3+3+3+2 makes 17 and leaves it locked. A claim outranks the stars.
TEST(GameMenuController, ChestStatesFollowStarsAndClaims) {
    ScenarioHarness h;
    BootToMenu(h);
    using S = GameMenuController::ChestState;
    struct Case {
        const char* what;
        int openUpTo;
        std::array<int, 6> stars;
        std::array<bool, 3> claimed;
        std::array<S, 3> expected;
    } cases[] = {
        {"nothing won", 3, {0, 0, 0, 0, 0, 0}, {}, {S::Lock, S::Lock, S::Lock}},
        {"level 3 open without stars", 3, {3, 3, 0, 0, 0, 0}, {}, {S::Lock, S::Lock, S::Lock}},
        {"one star on level 3", 4, {1, 1, 1, 0, 0, 0}, {}, {S::CanGet, S::Lock, S::Lock}},
        {"level 6 won, 17 stars", 6, {3, 3, 3, 3, 3, 2}, {}, {S::CanGet, S::CanGet, S::Lock}},
        {"all 18 stars", 6, {3, 3, 3, 3, 3, 3}, {}, {S::CanGet, S::CanGet, S::CanGet}},
        {"claimed chests stay claimed",
         6,
         {3, 3, 3, 3, 3, 3},
         {true, false, true},
         {S::Getted, S::CanGet, S::Getted}},
    };
    for (const Case& c : cases) {
        // Even with six levels open, city 2 stays locked, so every row is shown on city 1, whose
        // stars and chests are set below.
        OpenLevels(1, c.openUpTo);
        for (int level = 1; level <= 6; ++level)
            PlayerPrefsManager::SetLevelStarCountState(1, level,
                                                       c.stars[static_cast<std::size_t>(level - 1)]);
        // Claims are written for every row, including the false ones, because the preferences
        // carry over from one row to the next.
        for (int i = 0; i < 3; ++i)
            PlayerPrefsManager::SetChesterState(1, i, c.claimed[static_cast<std::size_t>(i)]);
        OpenMap(h);
        EXPECT_EQ(Map()->chestStates, c.expected) << c.what;
        // The big chest is gone once claimed.
        EXPECT_EQ(h.find(M + "CityChangeMenu/Chest_2") != nullptr, !c.claimed[2]) << c.what;
    }
}

TEST(GameMenuController, ClaimingAChestPaysOnceAndALockedChestOnlyDescribesIt) {
    ScenarioHarness h;
    BootToMenu(h);
    OpenLevels(1, 4);
    PlayerPrefsManager::SetLevelStarCountState(1, 3, 2);
    PlayerPrefsManager::Gold(100);
    OpenMap(h);
    // Read from the city table, so the test holds when the reward is changed there. The table
    // keeps a float, and the amount paid is its whole part.
    const float reward = CSVManager::Instance().CSV_CityDic.at(1).ChestReward[0];
    ASSERT_TRUE(h.click(M + "CityChangeMenu/Chest_0"));
    EXPECT_EQ(PlayerPrefsManager::Gold(), 100 + static_cast<int>(reward));
    EXPECT_TRUE(PlayerPrefsManager::GetChesterState(1, 0));
    EXPECT_EQ(Map()->chestStates[0], GameMenuController::ChestState::Getted);
    // The claimed chest still accepts the click but must pay nothing more.
    ASSERT_TRUE(h.click(M + "CityChangeMenu/Chest_0"));
    EXPECT_EQ(PlayerPrefsManager::Gold(), 100 + static_cast<int>(reward));

    // A locked chest shows its bubble for a while; a second click does not restart it.
    ASSERT_TRUE(h.click(M + "CityChangeMenu/Chest_1"));
    EXPECT_NE(h.find(M + "CityChangeMenu/Chest_1/Description_Sprite"), nullptr);
    h.stepSeconds(1.f);
    ASSERT_TRUE(h.click(M + "CityChangeMenu/Chest_1"));
    // The check falls 2.5 seconds after the first click but 1.5 after the second, so the bubble's
    // time must be counted from the first.
    h.stepSeconds(1.5f);
    EXPECT_EQ(h.find(M + "CityChangeMenu/Chest_1/Description_Sprite"), nullptr);
    EXPECT_EQ(PlayerPrefsManager::Gold(), 100 + static_cast<int>(reward));
}

TEST(GameMenuController, TheCurrencyButtonsOpenTheShopAndAChestShowsItsRewardPopUp) {
    ScenarioHarness h;
    BootToMenu(h);
    OpenLevels(1, 4);
    PlayerPrefsManager::SetLevelStarCountState(1, 3, 2);
    OpenMap(h);
    ASSERT_TRUE(h.click(M + "CityChangeMenu/Chest_0"));
    h.step(2);
    EXPECT_NE(h.find(M + "RewardPopUp"), nullptr) << "the chest's reward is shown";

    ASSERT_TRUE(h.click(M + "UpperUI/DataShow/GemToShop_Button")) << "the gem button is shown with a shop";
    h.step(2);
    // The shop is looked up by name in the world, as it is a clone made from a template and not a
    // fixed part of the map's tree.
    engine::GameObject* shop = engine::World::current()->find("Shop_Parent(Clone)");
    ASSERT_NE(shop, nullptr);
    EXPECT_TRUE(shop->activeInHierarchy());
}

TEST(GameMenuController, AnUnlockedLevelAnimatesOnceThenStaysOpen) {
    ScenarioHarness h;
    BootToMenu(h);
    OpenLevels(1, 1);
    // OpenLevels has just locked level 2; this marks it as newly unlocked, with its animation
    // still to be shown.
    PlayerPrefsManager::SetAllLevelState(kShow, 1, 2);
    OpenMap(h);
    auto* collider = h.component<engine::UIBoxCollider>(M + "CityChangeMenu/LevelButton_Parent/Level_2");
    auto* sprite = h.component<engine::UISprite>(M + "CityChangeMenu/LevelButton_Parent/Level_2");
    ASSERT_NE(collider, nullptr);
    // The level is saved as open as soon as the animation begins, so leaving the map halfway does
    // not play it again.
    EXPECT_EQ(PlayerPrefsManager::GetAllLevelState(1, 2), kOpen);
    EXPECT_FALSE(collider->enabled()); // still fading
    EXPECT_EQ(sprite->spriteName(), "map_7_2");
    // Long enough for the fade to end; the button then takes clicks and changes to its normal
    // picture.
    h.stepSeconds(1.5f);
    EXPECT_TRUE(collider->enabled());
    EXPECT_EQ(sprite->spriteName(), "map_7");
    // Locked levels do not react, level 3 and on.
    EXPECT_FALSE(h.click(M + "CityChangeMenu/LevelButton_Parent/Level_3"));

    // The next visit shows it as a normal button at once.
    OpenMap(h);
    // Loading the scene again builds new objects, so the collider has to be fetched again; the
    // earlier pointer belongs to the previous visit.
    collider = h.component<engine::UIBoxCollider>(M + "CityChangeMenu/LevelButton_Parent/Level_2");
    EXPECT_TRUE(collider->enabled());
}

TEST(GameMenuController, LevelPanelShowsTheLevelAndTheBackKeyClosesItThenLeaves) {
    ScenarioHarness h;
    BootToMenu(h);
    OpenLevels(3, 4);
    PlayerPrefsManager::SetLevelStarCountState(3, 4, 2);
    OpenMap(h);
    // The map opens on the furthest city reached, so no arrow click is needed to get to city 3.
    ASSERT_EQ(GameData::CurCityID, 3);
    ASSERT_TRUE(h.click(M + "CityChangeMenu/LevelButton_Parent/Level_4"));
    EXPECT_EQ(GameData::gameMode, GameMode::AttackOnce);
    ASSERT_NE(h.find(M + "Information_Sprite"), nullptr);
    EXPECT_EQ(h.component<engine::UILabel>(M + "Information_Sprite/Level_Sprite/Level_Label")->text(),
              "Level 3-4");
    EXPECT_EQ(h.component<engine::UILabel>(M + "Information_Sprite/Rule_Label")->text(),
              "Get a point to win");
    // The level has 2 stars, so the first two places show the earned picture and the third the
    // empty one. These are sprite names, not the object names Star_0 to Star_2 used in the path.
    const char* stars[] = {"Star_1", "Star_1", "Star_2"};
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(
            h.component<engine::UISprite>(M + "Information_Sprite/Condition_Parent/Star_" + std::to_string(k))
                ->spriteName(),
            stars[k]);
    // While the panel is open the arrows do nothing.
    EXPECT_FALSE(Map()->canClickLevelAndChest);
    // The click's own result is left unchecked; what counts is that the city does not change.
    h.click(M + "CityChangeMenu/Left_Button");
    EXPECT_EQ(GameData::CurCityID, 3);

    // The first back key closes just the panel and gives the map its clicks back. The arrow then
    // works, from city 3 to 2, and the second back key leaves the scene.
    h.tapKey(engine::kBackKey);
    h.step(2);
    EXPECT_EQ(h.find(M + "Information_Sprite"), nullptr);
    EXPECT_TRUE(Map()->canClickLevelAndChest);
    ASSERT_TRUE(h.click(M + "CityChangeMenu/Left_Button"));
    EXPECT_EQ(GameData::CurCityID, 2);
    h.tapKey(engine::kBackKey);
    EXPECT_TRUE(h.stepUntil([&] { return h.activeSceneName() == "MainMenuScene"; }, 120));
}

TEST(GameMenuController, TheSixthLevelStartsTheChampionship) {
    ScenarioHarness h;
    BootToMenu(h);
    // Both guide flags are cleared so that the start button leads to an ordinary bout and not a
    // guided one.
    PlayerPrefsManager::NewbieGuide_1(false);
    PlayerPrefsManager::NewbieGuide_2(false);
    OpenLevels(1, 6);
    OpenMap(h);
    ASSERT_TRUE(h.click(M + "CityChangeMenu/LevelButton_Parent/Level_6"));
    ASSERT_TRUE(h.click(M + "Information_Sprite/Start_Button"));
    ASSERT_TRUE(h.stepUntil([&] { return h.activeSceneName() == "FightingScene"; }, 120));
    // The mode comes from the level's place in the city: the sixth is the championship, while the
    // fourth gave a single-touch bout in the test above.
    EXPECT_EQ(GameData::gameMode, GameMode::ChampionShip);
    EXPECT_EQ(GameData::Level, 6);
}

TEST(GameMenuController, TheUpgradeGuideBlocksTheMapAndLeadsIntoTheEquipmentScene) {
    ScenarioHarness h;
    BootToMenu(h);
    OpenLevels(1, 3);
    // Set before the map is opened, since the guide is already running by the time OpenMap
    // returns.
    PlayerPrefsManager::EquipLevelUpGuideState(static_cast<int>(GuideState::Guide));
    OpenMap(h);
    EXPECT_TRUE(Map()->isForceGuideNow);
    EXPECT_FALSE(Map()->canClickLevelAndChest);
    // Only the guide's own equipment button leads on.
    h.click(M + "CityChangeMenu/LevelButton_Parent/Level_1");
    EXPECT_EQ(h.find(M + "Information_Sprite"), nullptr);
    ASSERT_TRUE(h.click(M + "Guide_Panel/GuideEquip_Button"));
    EXPECT_TRUE(h.stepUntil([&] { return h.activeSceneName() == "EquipmentScene"; }, 240));
}

TEST(GameMenuController, TheChestGuideBlocksTheMapUntilChestZeroIsOpened) {
    ScenarioHarness h;
    BootToMenu(h);
    OpenLevels(1, 4);
    PlayerPrefsManager::SetLevelStarCountState(1, 3, 1);
    PlayerPrefsManager::ChestGuideState(static_cast<int>(GuideState::Guide));
    OpenMap(h);
    EXPECT_TRUE(Map()->isForceGuideNow);
    h.click(M + "CityChangeMenu/LevelButton_Parent/Level_1"); // under the guide's shade
    EXPECT_EQ(h.find(M + "Information_Sprite"), nullptr);
    // The back key is blocked as well: after three more frames the player is still on the map.
    h.tapKey(engine::kBackKey);
    h.step(3);
    EXPECT_EQ(h.activeSceneName(), "GameMenuScene");
    // The press opens it and puts it back on the map, where the release lands.
    ASSERT_TRUE(h.press(M + "Guide_Panel/Chest_0"));
    // This frame lets the chest move from the guide panel back to the map, which is why press and
    // release name different paths.
    h.step();
    ASSERT_TRUE(h.release(M + "CityChangeMenu/Chest_0"));
    h.step();
    EXPECT_EQ(PlayerPrefsManager::ChestGuideState(), static_cast<int>(GuideState::Done));
    EXPECT_TRUE(PlayerPrefsManager::GetChesterState(1, 0));
    h.stepSeconds(1.f);
    EXPECT_NE(h.find(M + "CityChangeMenu/Chest_0"), nullptr);
    // Once the guide is done, the same click that was swallowed before opens the level panel.
    EXPECT_TRUE(h.click(M + "CityChangeMenu/LevelButton_Parent/Level_1"));
    EXPECT_NE(h.find(M + "Information_Sprite"), nullptr);
}

TEST(NewsController, WinAndPurchaseLinesComeFirstAndOnceOnlyLinesNeverReturn) {
    ScenarioHarness h;
    BootToMenu(h);
    // The first field is the line's kind: in this table 1 marks the once-only lines, 2 the
    // ordinary one, 3 the win line and 6 the purchase line. The bracketed words are replaced by
    // the player's name and the last city.
    CSVDictionary<CSV_News> table;
    table.Add(1, {1, "once A", 0});
    table.Add(2, {1, "once B", 0});
    table.Add(3, {2, "ordinary", 0});
    table.Add(4, {3, "[player] won in [city]", 0});
    table.Add(5, {6, "[player] bought gold", 0});
    PlayerPrefsManager::PlayerName("Ann");
    PlayerPrefsManager::PayNews(true);
    // Both news flags are raised together to show the order: the win line goes first, then the
    // purchase line, and each choice clears its own flag.
    GameData::winNewsShow = true;
    GameData::lastGameMode = GameMode::Regular;
    GameData::lastCityName = "India";
    NewsController news(table);
    EXPECT_EQ(news.NewsChoice(), "Ann won in India");
    EXPECT_FALSE(GameData::winNewsShow);
    EXPECT_EQ(news.NewsChoice(), "Ann bought gold");
    EXPECT_FALSE(PlayerPrefsManager::PayNews());
    int onceShown = 0;
    // Anything but the ordinary line is counted, so the total must match the two once-only rows; a
    // win or purchase line coming back would raise it too.
    for (int i = 0; i < 60; ++i) {
        const std::string line = news.NewsChoice();
        if (line != "ordinary") ++onceShown;
    }
    EXPECT_EQ(onceShown, 2);
    EXPECT_TRUE(PlayerPrefsManager::GetOnceNews(1));
    // A new controller (a later visit, a restart) leaves the shown lines out.
    NewsController later(table);
    EXPECT_TRUE(later.onceNews.empty());
    // A win in a mode without a win line falls through to the ordinary choice.
    GameData::winNewsShow = true;
    // This table has no win line for a timed bout and the once-only lines are used up, which
    // leaves one possible answer.
    GameData::lastGameMode = GameMode::Time;
    EXPECT_EQ(later.NewsChoice(), "ordinary");
}

TEST(GameMenuController, TheRatingPanelShowsUntilClosedOnceAndTheBackKeyClosesIt) {
    ScenarioHarness h;
    BootToMenu(h);
    // Undoes what BootToMenu set, so that the panel appears on this visit.
    PlayerPrefsManager::hasRate(false);
    OpenMap(h);
    ASSERT_NE(h.find(M + "RateBackGround_Sprite/Close_Button"), nullptr);
    EXPECT_FALSE(Map()->isFightOpen);
    h.tapKey(engine::kBackKey);
    h.step(2);
    // Closing the panel by the back key is enough to set the flag, so it does not return on the
    // next visit. The key is used up by the panel, and the scene stays the same.
    EXPECT_TRUE(PlayerPrefsManager::hasRate());
    EXPECT_EQ(h.find(M + "RateBackGround_Sprite"), nullptr);
    EXPECT_TRUE(Map()->isFightOpen);
    EXPECT_EQ(h.activeSceneName(), "GameMenuScene");
    // The next visit goes straight to the map.
    OpenMap(h);
    EXPECT_EQ(h.find(M + "RateBackGround_Sprite"), nullptr);
    EXPECT_TRUE(Map()->isFightOpen);
}

TEST(GameMenuView, DrawsTheCityAndStartsANewsLineAtItsOwnWidth) {
    ScenarioHarness h;
    BootToMenu(h);
    OpenMap(h);
    auto* view = MVC_MainController::Instance().GetView<GameMenuView>(MVCName::GameMenu);
    ASSERT_NE(view, nullptr);
    for (int city : {1, 6, 8}) {
        view->BackGroundShow(city);
        const float nameX = view->cityNameSprite->transform().localPosition().x;
        // The name sits at 0 for city 1 and at -20 for the other two cities tried.
        EXPECT_FLOAT_EQ(nameX, city == 1 ? 0.f : -20.f) << city;
        // The flag stands 30 beyond half the width of the name's sprite. The division is between
        // integers, so a width of 101 would give 50 + 30 = 80.
        EXPECT_FLOAT_EQ(view->flagSprite->transform().localPosition().x,
                        static_cast<float>(view->cityNameSprite->spriteData()->width / 2 + 30))
            << city;
        EXPECT_EQ(view->flagSprite->spriteName(),
                  city == 8 ? "Map_America" : "Map_" + std::string(city == 6 ? "Australia" : "America"));
    }
    CSVDictionary<CSV_News> table;
    // With a single ordinary row the choice is fixed: 30 characters, which come to a label 300
    // wide, so the line starts at x 300.
    table.Add(1, {2, std::string(30, 'x'), 0});
    NewsController news(table);
    view->news = &news;
    view->NewsStart();
    EXPECT_FLOAT_EQ(view->newsLabel->width(), 300.f);
    EXPECT_EQ(view->newsTrans->localPosition(), glm::vec3(300.f, 0.f, 0.f));
    // Changing city does not interrupt the scrolling line.
    h.step(10);
    // The position is noted after ten frames of scrolling. After the city change it must be
    // smaller still; a restarted line would be back near 300.
    const float x = view->newsTrans->localPosition().x;
    EXPECT_LT(x, 300.f);
    ASSERT_TRUE(h.click(M + "CityChangeMenu/Right_Button"));
    EXPECT_TRUE(view->isNewsMoved);
    EXPECT_LT(view->newsTrans->localPosition().x, x);
    // The view holds a plain pointer to the local controller, which is destroyed before the
    // harness and its scene, so the pointer is cleared first.
    view->news = nullptr;
}

// 1000x600 is exactly five to three and keeps the full 620. Narrower screens such as 1024x768,
// about 1.33, get 496, which is 0.8 of it.
TEST(NewsAdapter, NarrowsTheNewsPanelBelowFiveToThree) {
    const struct {
        int w, h;
        float expected;
    } cases[] = {
        {1280, 720, 620.f}, {1000, 600, 620.f}, {1024, 768, 496.f}, {800, 600, 496.f}, {2560, 1080, 620.f}};
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(NewsAdapter::AdaptedWidth(620.f, c.w, c.h), c.expected) << c.w << "x" << c.h;
}

// A player past the guided bouts goes main menu -> map -> level panel -> bout -> result ->
// map by taps.
TEST(CareerScenario, MainMenuToMapToBoutAndBack) {
    ScenarioHarness h;
    BootToMenu(h);
    PlayerPrefsManager::NewbieGuide_1(false);
    PlayerPrefsManager::NewbieGuide_2(false);
    // A shared launch option, so it is reset once the bout is over; otherwise the bot would also
    // fence in later tests.
    LaunchOptions::autoplay = true; // the bot fences the bout
    ASSERT_TRUE(h.click("UI Root/MainMenu_Panel/Play_Button"));
    ASSERT_TRUE(h.stepUntil([&] { return h.activeSceneName() == "GameMenuScene"; }, 120));
    h.stepSeconds(1.f);
    ASSERT_TRUE(h.click(M + "CityChangeMenu/LevelButton_Parent/Level_1"));
    ASSERT_TRUE(h.click(M + "Information_Sprite/Start_Button"));
    ASSERT_TRUE(h.stepUntil([&] { return h.activeSceneName() == "FightingScene"; }, 120));
    EXPECT_EQ(GameData::Level, 1);
    // Searched for again at each poll, because the result panel does not exist until the bout
    // ends; the null test therefore comes before StarAwardDone.
    auto result = [] { return engine::World::current()->findObjectOfType<GameFinishUI>(); };
    // The limit of 14400 is far above those for scene changes, since a whole bout and its star
    // award have to fit in.
    ASSERT_TRUE(h.stepUntil([&] { return result() && result()->StarAwardDone(); }, 60 * 240));
    LaunchOptions::autoplay.reset();
    ASSERT_TRUE(h.click(engine::UISpace::pathOf(*h.find("GameFinish_Panel")) +
                        "/NormalGameFinish_Sprite/Home_Button"));
    ASSERT_TRUE(h.stepUntil([&] { return h.activeSceneName() == "GameMenuScene"; }, 240));
    EXPECT_GT(PlayerPrefsManager::GetLevelStarCountState(1, 1), 0);
    h.step(2);
    // The bout won was level 1, and the first chest asks for a star on level 3, so it stays
    // locked.
    EXPECT_EQ(Map()->chestStates[0], GameMenuController::ChestState::Lock);
}

} // namespace

namespace {

// A frame of the map, with the level panel open on top, costs each panel one draw call per
// texture (an atlas page, the font, each picture) wherever nothing of another texture lies
// between: a panel's second batch of a texture starts only where a batch drawn since the
// first covers one of its quads.
TEST(GameMenuDraw, EachPanelSplitsATexturesDrawsOnlyWhereAnotherTextureLiesBetween) {
    ScenarioHarness h;
    BootToMenu(h);
    OpenLevels(1, 3);
    OpenMap(h);
    h.stepSeconds(1.f);
    ASSERT_TRUE(h.click(M + "CityChangeMenu/LevelButton_Parent/Level_2"));
    h.step();
    engine::UIRenderer& renderer = engine::UISystem::current()->renderer();
    // Built explicitly so that the batches describe the map with the level panel just opened.
    renderer.build();
    const auto& batches = renderer.batches();
    // Runs parallel to the batches: entry i is the panel that drew batch i.
    const auto& panels = renderer.batchPanels();
    // Finds the bounds of one quad from its four consecutive vertices; quad 2 uses vertices 8 to
    // 11. The extreme start values give way to the first vertex. The result holds the lower corner
    // in x and y and the upper corner in z and w.
    auto rect = [](const engine::UIBatch& b, std::size_t quad) {
        glm::vec2 lo(1e30f), hi(-1e30f);
        for (std::size_t v = quad * 4; v < quad * 4 + 4; ++v) {
            lo = glm::min(lo, b.vertices[v].position);
            hi = glm::max(hi, b.vertices[v].position);
        }
        return glm::vec4(lo, hi);
    };
    // Tries each pair of quads and stops at the first overlap. The comparisons are strict, so
    // quads that merely share an edge, such as 0 to 10 and 10 to 20, do not count.
    auto covers = [&](const engine::UIBatch& over, const engine::UIBatch& under) {
        for (std::size_t i = 0; i < over.vertices.size() / 4; ++i)
            for (std::size_t j = 0; j < under.vertices.size() / 4; ++j) {
                const glm::vec4 a = rect(over, i), b = rect(under, j);
                if (a.x < b.z && b.x < a.z && a.y < b.w && b.y < a.w) return true;
            }
        return false;
    };
    // Holds distinct pairs of panel and texture, so a texture split into several batches of one
    // panel counts once.
    std::set<std::pair<const engine::UIPanel*, const engine::Texture*>> drawn;
    for (std::size_t later = 0; later < batches.size(); ++later) {
        drawn.insert({panels[later], batches[later].texture.get()});
        // Walks back from the batch before this one and stops where another panel begins. The test
        // comes before the decrement, so the unsigned index ends at 0, and the first batch has
        // nothing to compare with.
        for (std::size_t first = later; first-- > 0 && panels[first] == panels[later];) {
            // Batches with different clip rectangles cannot share a draw call, so a split between
            // them needs no other reason.
            if (batches[first].texture != batches[later].texture ||
                batches[first].clipRect != batches[later].clipRect)
                continue;
            bool between = false;
            // Just the batches strictly between the two matter. If one of them overlaps a quad of
            // the later batch, merging that batch into the earlier one would change what is drawn
            // on top.
            for (std::size_t c = first + 1; c < later && !between; ++c)
                between = covers(batches[c], batches[later]);
            EXPECT_TRUE(between) << "panel '"
                                 << (panels[later] ? panels[later]->gameObject().name()
                                                   : std::string("(none)"))
                                 << "' draws '"
                                 << (batches[later].texture ? batches[later].texture->name()
                                                            : std::string("plain"))
                                 << "' in batches " << first << " and " << later << " with nothing between";
            // The nearest earlier match is enough, as older ones were compared when that batch had
            // its own turn as the later one.
            break;
        }
    }
    // Guards against an empty or half-built frame, in which the loop above would find nothing to
    // compare and pass.
    ASSERT_GE(drawn.size(), 8u); // background, map, bar, news, equipment hidden, panel...
}

} // namespace
