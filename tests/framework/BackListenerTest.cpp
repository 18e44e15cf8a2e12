/*
 * Simulates presses of the back key and records which handlers answer and in what order. Handlers
 * are pushed and replaced through static calls, while the fixture's scene supplies a listener
 * component. Each handler made by note() appends its text to one vector, which therefore shows the
 * whole sequence over several presses.
 */
#include "framework/BackListener.h"
#include "engine/input/Key.h"
#include "tests/harness/ScenarioHarness.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class BackKey : public ::testing::Test {
protected:
    BackKey() {
        h.loadScene("First", [] {
            engine::World::current()->createObject("BackListener")->addComponent<BackListener>();
        });
        h.step();
    }
    void pressBack() {
        h.tapKey(engine::kBackKey);
        // Two frames follow each tap, so a handler that ran again on the next frame would show up
        // as an extra entry.
        h.step(2);
    }
    BackListener::Method note(const std::string& what) {
        // Holds a pointer to the fixture, so the handler may run only while this fixture is alive.
        return [this, what] { calls.push_back(what); };
    }
    ScenarioHarness h;
    std::vector<std::string> calls;
};

TEST_F(BackKey, PressesRunThePushedHandlersTopFirstThenTheBase) {
    BackListener::ChangeBaseBack(note("base"));
    BackListener::PushBackMethod(note("panel"));
    BackListener::PushBackMethod(note("popup"));
    pressBack();
    EXPECT_EQ(calls, (std::vector<std::string>{"popup"}));
    pressBack();
    EXPECT_EQ(calls, (std::vector<std::string>{"popup", "panel"}));
    // Pushed handlers are used up by one press each, but the base stays and answers both of these.
    pressBack();
    pressBack();
    EXPECT_EQ(calls, (std::vector<std::string>{"popup", "panel", "base", "base"}));
}

TEST_F(BackKey, ChangingTheBaseDiscardsPushedHandlersAndRemoveTopDoesNotRun) {
    BackListener::PushBackMethod(note("stale"));
    BackListener::ChangeBaseBack(note("scene base"));
    EXPECT_TRUE(BackListener::backStack.empty());
    pressBack();
    EXPECT_EQ(calls, (std::vector<std::string>{"scene base"}));

    BackListener::PushBackMethod(note("closed by its own button"));
    BackListener::RemoveTopMethod();
    BackListener::RemoveTopMethod(); // on an empty stack: nothing
    // Only the base answers: the removed handler did not run, and the surplus removal did not
    // touch the base.
    pressBack();
    EXPECT_EQ(calls, (std::vector<std::string>{"scene base", "scene base"}));

    BackListener::ChangeBaseBack(nullptr);
    pressBack();
    EXPECT_EQ(calls.size(), 2u) << "no base handler: nothing happens";
}

TEST_F(BackKey, AHandlerMayOpenAnotherPopUp) {
    BackListener::PushBackMethod([this] {
        calls.push_back("first");
        // If a handler were taken off after it had run, this new entry would be the one removed.
        // The second press proves that it stays.
        BackListener::PushBackMethod(note("opened by first"));
    });
    pressBack();
    pressBack();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "opened by first"}));
}

TEST_F(BackKey, TheListenerSurvivesSceneChangesAndHandlesEachPressOnce) {
    // Brings in a second listener. If both reacted, one press would run "b" and "a" together
    // instead of "b" alone.
    h.loadScene("Second", [] {
        // A scene that carries its own listener as well.
        engine::World::current()->createObject("SceneBack")->addComponent<BackListener>();
    });
    EXPECT_NE(h.find("BackListener"), nullptr);
    BackListener::PushBackMethod(note("a"));
    BackListener::PushBackMethod(note("b"));
    pressBack();
    EXPECT_EQ(calls, (std::vector<std::string>{"b"}));
    // Holding the key is one press.
    h.pressKey(engine::kBackKey);
    h.step(5);
    h.releaseKey(engine::kBackKey);
    h.step();
    EXPECT_EQ(calls, (std::vector<std::string>{"b", "a"}));
}

} // namespace
