#include "app/InputScript.h"

#include "app/ScreenTap.h"

#include "tests/harness/ScenarioHarness.h"

#include "data/PlayerPrefsManager.h"

#include <gtest/gtest.h>

namespace {

TEST(InputScript, ReadsEveryKindOfStep) {
    std::vector<InputScript::Step> steps;
    std::string error;
    ASSERT_TRUE(InputScript::Parse("# a comment\n\ntap UI Root/Play_Button\nkey Escape 0.5\n"
                                   "drag Scroll View -40 0 1\nwait 2\nscene GameMenuScene 30\n"
                                   "tap Board/Updat\\u0001e_Button\ndrag \\u00e9p\\u00e9e 5 0\n"
                                   "tap Exit Panel/Yes_Button 2.5\n",
                                   steps, error))
        << error;
    ASSERT_EQ(steps.size(), 8u);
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
    // A tap waits only when given a timeout.
    EXPECT_DOUBLE_EQ(steps[0].seconds, 0.0);
    EXPECT_EQ(steps[7].path, "Exit Panel/Yes_Button");
    EXPECT_DOUBLE_EQ(steps[7].seconds, 2.5);
}

TEST(InputScript, AMalformedLineIsNamed) {
    const std::pair<const char*, const char*> cases[] = {
        {"wait\n", "line 1: wait needs a number of seconds"},
        {"tap\n", "line 1: tap needs the path of an object"},
        {"tap Play_Button -1\n", "line 1: tap: a negative timeout"},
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

// A tap with a timeout waits for a panel that is not up yet and taps it once it is; one
// without fails at once, and one whose object never comes fails when its time is out.
TEST(InputScript, ATapWithATimeoutWaitsForItsObject) {
    ScenarioHarness h;
    ASSERT_TRUE(h.loadScene("InitiateScene"));
    ASSERT_TRUE(h.stepUntil([&] { return h.activeSceneName() == "MainMenuScene"; }, 120));
    h.step(2);
    const std::string yes = "Exit_Down/Yes_Button";
    ASSERT_FALSE(ScreenTap::Tappable(yes));

    // A drag's seconds are its movement's, not a wait for its object.
    InputScript drag(
        {{InputScript::Step::Kind::Drag, 1, yes, engine::Key::Unknown, glm::vec2(5.f, 0.f), 1.0}});
    h.engine().addSystem(&drag);
    h.step();
    h.engine().removeSystem(&drag);
    EXPECT_TRUE(drag.failed());

    struct Case {
        double timeout;
        bool openPanel;
        bool done;
    };
    for (const Case c : {Case{0.0, false, false}, Case{0.5, false, false}, Case{5.0, true, true}}) {
        SCOPED_TRACE(c.timeout);
        h.engine().cancelQuit();
        InputScript script(
            {{InputScript::Step::Kind::Tap, 1, yes, engine::Key::Unknown, glm::vec2(0.f), c.timeout}});
        std::string why;
        script.onFailure = [&](int, const std::string& reason) { why = reason; };
        h.engine().addSystem(&script);
        h.step(20); // a third of a second
        EXPECT_EQ(script.failed(), c.timeout == 0.0);
        // The back key, once for the notice the menu may open with, opens the quit panel.
        for (int presses = 0; c.openPanel && !ScreenTap::Tappable(yes) && presses < 3; ++presses) {
            h.tapKey(engine::kBackKey);
            h.step();
        }
        h.stepUntil([&] { return script.finished(); }, 120);
        h.engine().removeSystem(&script);
        EXPECT_EQ(script.failed(), !c.done);
        EXPECT_EQ(h.engine().quitRequested(), c.done);
        if (!c.done) {
            EXPECT_NE(why.find(yes), std::string::npos) << why;
            EXPECT_EQ(why.find("waited 0.5 s") != std::string::npos, c.timeout > 0.0) << why;
        }
    }
}

} // namespace
