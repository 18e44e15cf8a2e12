// The fight HUD: time label, control icons, score labels and the black-board flicker.
#include "bout/FightView.h"
#include "data/PlayerPrefsManager.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/ui/TweenColor.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISprite.h"
#include "tests/bout/BoutTestDoubles.h"
#include "tests/harness/ScenarioHarness.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// Minutes are not padded and seconds are padded to two digits: 65 s splits into 1 and 5 and reads
// "1 : 05". The pair 59 and 60 covers the step to the next minute.
TEST(FightViewText, TimeLabelShowsMinutesAndTwoDigitSeconds) {
    const std::vector<std::pair<int, std::string>> cases = {{180, "3 : 00"}, {65, "1 : 05"}, {0, "0 : 00"},
                                                            {9, "0 : 09"},   {10, "0 : 10"}, {59, "0 : 59"},
                                                            {60, "1 : 00"}};
    for (const auto& [t, text] : cases)
        EXPECT_EQ(FightView::TimeText(t), text) << t;
}

// The lunge icon "tuci" serves both as the icon of AttackSmall and as the fallback, so seeing it
// does not prove that a skill name was recognised.
TEST(FightViewText, EverySkillHasItsIconAndAnUnknownOneTheLunge) {
    const std::vector<std::pair<std::string, std::string>> cases = {{"AttackSmall", "tuci"},
                                                                    {"AttackBig", "tuciciji"},
                                                                    {"AttackTwice", "shuangciji"},
                                                                    {"AttackTwice_Slow", "shuangpi"},
                                                                    {"LightAttack", "diantou"},
                                                                    {"BrokenAttack", "pofang"},
                                                                    {"Retreat", "houtiao"},
                                                                    {"Block", "fangyu"},
                                                                    {"Block_Reactive", "gedangfanji"},
                                                                    {"Evade_Reactive", "gedangfanji2"},
                                                                    {"Fleche", "tuci"},
                                                                    {"", "tuci"}};
    for (const auto& [skill, icon] : cases)
        EXPECT_EQ(FightView::SpriteNameGet(skill), icon) << skill;
}

// The unnamed namespace gives this helper internal linkage, so it does not clash with a function
// of the same name in another test source.
engine::GameObject* Make(const std::string& name, engine::GameObject* parent) {
    return engine::World::current()->createObject(name, parent ? &parent->transform() : nullptr);
}
// Returns the new component rather than its object, which suits leaves of the hierarchy that need
// just one component.
template <class T> T* MakeWith(const std::string& name, engine::GameObject* parent) {
    return Make(name, parent)->addComponent<T>();
}

// Builds the part of the fight UI that the view works on, without a controller or a referee, so
// the tests call the view directly.
class FightHud : public ::testing::Test {
protected:
    // Runs before every test. The view is added once its hierarchy is complete, and
    // InitiateFightView must follow before a test reads a label or sprite, since the tests reach
    // them through the view's members.
    void SetUp() override {
        ASSERT_TRUE(h.loadScene("FightingScene", [this] {
            engine::GameObject* root = Make("UI Root", nullptr);
            engine::GameObject* upper = Make("Upper_Panel", root);
            // Both sides use the same label names, so only the parent object tells the player's
            // score from the enemy's.
            for (const char* side : {"PlayerInfo_Sprite", "EnemyInfo_Sprite"}) {
                engine::GameObject* info = Make(side, upper);
                MakeWith<engine::UILabel>("Score_Label", info);
                MakeWith<engine::UILabel>("Name_Label", info);
            }
            MakeWith<engine::UILabel>("Time_Label", Make("Time_Sprite", upper));
            engine::GameObject* board = Make("BlackBoard_Sprite", root);
            board->addComponent<engine::UISprite>();
            tween = board->addComponent<engine::TweenColor>();
            // One pass of the board's colour takes half a second; the step times in the flicker
            // tests are chosen around this value.
            tween->duration = 0.5f;
            engine::GameObject* controls = Make("Player_Control_Panel", root);
            for (const char* b : {"Attack_Button", "Skill_Button", "Block_Button"})
                MakeWith<engine::UISprite>("Sprite", Make(b, controls));
            view = root->addComponent<FightView>();
        }));
        // Passes the view's own transform, which is the UI root, as the top of the hierarchy.
        view->InitiateFightView(&view->transform());
    }

    ScenarioHarness h;
    FightView* view = nullptr;
    engine::TweenColor* tween = nullptr;
};

// Each mode has its own starting clock: 60 s reads "1 : 00", 30 s "0 : 30" and 180 s "3 : 00".
TEST_F(FightHud, InitialDataShowsZeroScoresAndTheModesClock) {
    const std::vector<std::pair<GameMode, std::string>> cases = {{GameMode::AttackOnce, "1 : 00"},
                                                                 {GameMode::Ranking, "1 : 00"},
                                                                 {GameMode::Time, "0 : 30"},
                                                                 {GameMode::Regular, "3 : 00"},
                                                                 {GameMode::ChampionShip, "3 : 00"}};
    for (const auto& [mode, text] : cases) {
        // Puts other scores in the labels on every pass, so the zeros checked below must come from
        // InitiateData.
        view->UpdateScore(2, 1);
        view->InitiateData(mode);
        EXPECT_EQ(view->TimeLabel->text(), text);
        EXPECT_EQ(view->PlayerScoreLabel->text(), "0");
        EXPECT_EQ(view->EnemyScoreLabel->text(), "0");
    }
    // The two sides get different values, which would expose swapped labels, and 12 shows that a
    // score may have two digits.
    view->UpdateScore(3, 12);
    EXPECT_EQ(view->EnemyScoreLabel->text(), "12");
}

// The stored skill names 1, 2 and 3 feed the attack, skill and block icons in that order. A name
// without an icon of its own, as in slot 2, shows the lunge icon.
TEST_F(FightHud, ControlIconsShowTheChosenSkillsAtFourFifths) {
    PlayerPrefsManager::Skill_1_Name("AttackTwice");
    PlayerPrefsManager::Skill_2_Name("Unknown");
    PlayerPrefsManager::Skill_3_Name("Evade_Reactive");
    view->InitiateData(GameMode::Regular);
    view->SetPlayerControllPanelSprite();
    EXPECT_EQ(view->AttackSprite->spriteName(), "shuangciji");
    EXPECT_EQ(view->SkillSprite->spriteName(), "tuci");
    EXPECT_EQ(view->BlockSprite->spriteName(), "gedangfanji2");
    EXPECT_EQ(view->BlockSprite->transform().localScale(), glm::vec3(0.8f));
}

// With a 0.5 s tween, nothing is reset at 0.4 s; by 0.55 s the board has covered the scene and
// both fencers are reset once. The end callback comes after the way back, by 1.15 s, with the
// tween at factor 0 again.
TEST_F(FightHud, FlickerResetsTheFencersBehindTheBoardThenClears) {
    auto player = std::make_shared<FakeFencer>();
    auto enemy = std::make_shared<FakeFencer>();
    int mid = 0, done = 0;
    // The callback for the end of the flicker comes before the one for its midpoint in the
    // argument list. Swapping them would still compile, as both take no arguments.
    view->startRoutine(view->blackBoardFlicker(
        player, enemy, [&] { ++done; }, [&] { ++mid; }));
    h.stepSeconds(0.4f);
    EXPECT_EQ(player->resets, 0);
    h.stepSeconds(0.15f);
    EXPECT_EQ(player->resets, 1);
    EXPECT_EQ(enemy->resets, 1);
    EXPECT_EQ(mid, 1);
    EXPECT_EQ(done, 0);
    h.stepSeconds(0.6f);
    EXPECT_EQ(done, 1);
    EXPECT_FLOAT_EQ(tween->factor(), 0.f);
}

// Null fencers and empty callbacks are accepted and the flicker still runs through.
TEST_F(FightHud, FlickerWithoutCallbackLeavesNoFinishedCallback) {
    // A callback left on the tween beforehand must be gone afterwards too, otherwise it would fire
    // again on a later flicker.
    tween->addOnFinished([] {});
    view->startRoutine(view->blackBoardFlicker(nullptr, nullptr, {}, {}));
    // Longer than the whole flicker, so the count is read after the routine has finished.
    h.stepSeconds(1.2f);
    EXPECT_EQ(tween->onFinishedCount(), 0u);
}

} // namespace
