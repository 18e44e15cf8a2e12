// The mini-games' start sprite and the training scoreboard with its lamps.
#include "bout/GameStart.h"
#include "bout/TrainScoreShow.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "tests/harness/ScenarioHarness.h"
#include "tests/harness/TempFolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

TEST(GameStartSprite, ShowsForOneAndAHalfSecondsThenStarts) {
    ScenarioHarness h;
    GameStart* start = nullptr;
    ASSERT_TRUE(h.loadScene("HitBubblesGame", [&] {
        engine::GameObject* o = engine::World::current()->createObject("GameStart_Sprite");
        start = o->addComponent<GameStart>();
        // Hidden at first, so _GameStart itself has to show the sprite.
        o->setActive(false);
    }));
    int started = 0;
    start->E_GameStart.Add([&] { ++started; });
    start->_GameStart();
    EXPECT_TRUE(start->gameObject().activeSelf());
    // The two steps bracket the one and a half seconds: at 1.4 the sprite still shows and nothing
    // has started, at 1.6 the event has fired once and the sprite is gone.
    h.stepSeconds(1.4f);
    EXPECT_EQ(started, 0);
    EXPECT_TRUE(start->gameObject().activeSelf());
    h.stepSeconds(0.2f);
    EXPECT_EQ(started, 1);
    EXPECT_FALSE(start->gameObject().activeSelf());
}

TEST(GameStartSprite, MissingTemplateIsReportedNotCrashed) {
    // An empty resources folder makes the template impossible to find. It is declared before the
    // harness that reads from it, so it is removed after the harness is gone.
    TempFolder emptyResources("bout-resources");
    ScenarioHarness::Options options;
    options.resourcesRoot = emptyResources.path();
    ScenarioHarness h(options);
    ASSERT_TRUE(h.loadScene("Empty", [] {}));
    EXPECT_EQ(GameStart::GenerateGameStart(nullptr), nullptr);
    // Besides returning null, the failure must leave the template's name in the log, or a missing
    // resource would be hard to trace.
    EXPECT_TRUE(h.logContains("GameStart_Sprite"));
}

// Each test picks the scene name to load, since the lamps start differently in the main menu and
// elsewhere.
class TrainBoard : public ::testing::Test {
protected:
    // The board's four materials, made known to the resources before the scene starts.
    void Load(const std::string& scene) {
        for (const char* name :
             {"TrainPlayerScore", "TrainEnemyScore", "TrainPlayerLamp", "TrainEnemyLamp"}) {
            auto m = std::make_shared<engine::Material>(name);
            // A y of 0.5 matches none of the expected scores, so a later 0.99 or 0.66 proves the
            // board wrote it.
            m->setMainTextureOffset({0.5f, 0.5f});
            h.engine().resources().add<engine::Material>(std::string("Materials/") + name, m);
        }
        ASSERT_TRUE(h.loadScene(scene, [this] {
            board = engine::World::current()->createObject("TrainScore")->addComponent<TrainScoreShow>();
        }));
        h.step();
    }
    ScenarioHarness h;
    TrainScoreShow* board = nullptr;
};

TEST_F(TrainBoard, MainMenuLampsGlowAndScoresShowZero) {
    Load("MainMenuScene");
    ASSERT_TRUE(board->playerLamp && board->enemyLamp && board->playerScore && board->enemyScore);
    EXPECT_EQ(board->playerLamp->tintColor(), glm::vec4(0.f, 1.f, 0.f, 1.f));
    EXPECT_EQ(board->enemyLamp->tintColor(), glm::vec4(1.f, 0.f, 0.f, 1.f));
    // A score is shown by shifting the texture vertically: zero sits at y 0.99 and, in the next
    // test, 6 at y 0.66 with x left at 0.5.
    EXPECT_FLOAT_EQ(board->playerScore->mainTextureOffset().y, 0.99f);
    EXPECT_FLOAT_EQ(board->enemyScore->mainTextureOffset().y, 0.99f);
}

TEST_F(TrainBoard, ElsewhereLampsAreDarkAndAScoreLightsItsLampForLightUpTime) {
    Load("GameMenuScene");
    // A dark lamp is opaque black; alpha stays 1.
    const glm::vec4 black(0.f, 0.f, 0.f, 1.f);
    EXPECT_EQ(board->playerLamp->tintColor(), black);
    EXPECT_EQ(board->enemyLamp->tintColor(), black);
    board->EnemyGetScore(6);
    EXPECT_FLOAT_EQ(board->enemyScore->mainTextureOffset().x, 0.5f);
    EXPECT_FLOAT_EQ(board->enemyScore->mainTextureOffset().y, 0.66f);
    EXPECT_EQ(board->enemyLamp->tintColor(), glm::vec4(1.f, 0.f, 0.f, 1.f));
    EXPECT_EQ(board->playerLamp->tintColor(), black);
    // The lamp is still lit at 0.9 seconds and dark at 1.1, so the light-up time lies between. The
    // player's lamp must not react to the enemy's score.
    h.stepSeconds(0.9f);
    EXPECT_EQ(board->enemyLamp->tintColor(), glm::vec4(1.f, 0.f, 0.f, 1.f));
    h.stepSeconds(0.2f);
    EXPECT_EQ(board->enemyLamp->tintColor(), black);
}

} // namespace
