#include "app/InputScript.h"

#include "tests/harness/ScenarioHarness.h"

#include "data/PlayerPrefsManager.h"

#include <gtest/gtest.h>

namespace {

TEST(InputScript, ReadsEveryKindOfStep) {
    std::vector<InputScript::Step> steps;
    std::string error;
    ASSERT_TRUE(InputScript::Parse("# a comment\n\ntap UI Root/Play_Button\nkey Escape 0.5\n"
                                   "drag Scroll View -40 0 1\nwait 2\nscene GameMenuScene 30\n"
                                   "tap Board/Updat\\u0001e_Button\ndrag \\u00e9p\\u00e9e 5 0\n",
                                   steps, error))
        << error;
    ASSERT_EQ(steps.size(), 7u);
    EXPECT_EQ(steps[0].path, "UI Root/Play_Button");
    EXPECT_EQ(steps[0].line, 3);
    EXPECT_EQ(steps[1].key, engine::kBackKey);
    EXPECT_DOUBLE_EQ(steps[1].seconds, 0.5);
    EXPECT_EQ(steps[2].path, "Scroll View");
    EXPECT_EQ(steps[2].delta, glm::vec2(-40.f, 0.f));
    EXPECT_DOUBLE_EQ(steps[3].seconds, 2.0);
    EXPECT_EQ(steps[4].path, "GameMenuScene");
    EXPECT_DOUBLE_EQ(steps[4].seconds, 30.0);
    // A character written as in the scene files; a name is stored in UTF-8.
    EXPECT_EQ(steps[5].path, "Board/Updat\x01"
                             "e_Button");
    EXPECT_EQ(steps[6].path, "\xC3\xA9p\xC3\xA9"
                             "e");
}

TEST(InputScript, AMalformedLineIsNamed) {
    const std::pair<const char*, const char*> cases[] = {
        {"wait\n", "line 1: wait needs a number of seconds"},
        {"tap\n", "line 1: tap needs the path of an object"},
        {"# ok\nkey NoSuchKey\n", "line 2: unknown key 'NoSuchKey'"},
        {"drag Play_Button 10\n", "line 1: drag needs PATH DX DY [SECONDS]"},
        {"wait -1\n", "line 1: wait needs a number of seconds"},
        {"scene A b\n", "line 1: scene: 'b' is not a number of seconds"},
        {"click Play_Button\n", "line 1: unknown step 'click' (tap, key, drag, wait, scene)"},
    };
    for (const auto& [text, message] : cases) {
        std::vector<InputScript::Step> steps;
        std::string error;
        EXPECT_FALSE(InputScript::Parse(text, steps, error)) << text;
        EXPECT_EQ(error, message) << text;
    }
}

// The script of a new player reaches the fight scene of level 1 through real taps; a tap on
// a locked level fails with its line.
TEST(InputScript, TapsThroughTheMenusIntoABoutAndStopsAtAStepThatCannotBeDone) {
    ScenarioHarness h;
    std::vector<InputScript::Step> steps;
    std::string error;
    ASSERT_TRUE(InputScript::Load(FENCING_SOURCE_DIR "/tests/app/scripts/first_level.txt", steps, error))
        << error;
    steps.push_back({InputScript::Step::Kind::Tap, 99, "Information_Sprite/Start_Button"});
    InputScript script(std::move(steps));
    int failedLine = 0;
    std::string why;
    script.onFailure = [&](int line, const std::string& reason) {
        failedLine = line;
        why = reason;
    };
    h.engine().addSystem(&script);
    ASSERT_TRUE(h.loadScene("InitiateScene"));
    // The script's player is past the guided bouts (Play starts the guide for a new one).
    ASSERT_TRUE(h.stepUntil([&] { return h.activeSceneName() == "MainMenuScene"; }, 120));
    PlayerPrefsManager::NewbieGuide_1(false);
    PlayerPrefsManager::NewbieGuide_2(false);
    EXPECT_TRUE(h.stepUntil([&] { return script.finished(); }, 60 * 30));
    h.engine().removeSystem(&script);
    EXPECT_EQ(h.activeSceneName(), "FightingScene");
    EXPECT_EQ(failedLine, 99);
    EXPECT_NE(why.find("Start_Button"), std::string::npos);
}

} // namespace
