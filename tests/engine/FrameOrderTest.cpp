#include "Recorder.h"

#include "engine/core/Routine.h"
#include "engine/core/World.h"
#include "tests/harness/ScenarioHarness.h"

#include <gtest/gtest.h>

#include <algorithm>

using engine::GameObject;

namespace {

class FrameOrder : public ::testing::Test {
protected:
    void SetUp() override {
        recorded().clear();
        h.engine().addSystem(&system);
    }
    void TearDown() override { h.engine().removeSystem(&system); }

    GameObject* make(const std::string& name) { return h.world().createObject(name); }
    int count(const std::string& event) const {
        return static_cast<int>(std::count(recorded().begin(), recorded().end(), event));
    }

    ScenarioHarness h;
    RecordingSystem system;
};

// Starts a routine that notes every frame's routine phase; once armed, asks from its
// update for another object's destruction and for a scene switch.
class FrameDriver : public RecordingComponent {
public:
    void start() override {
        note("start");
        startRoutine(loop());
    }
    void update() override {
        note("update");
        if (!armed) return;
        gameObject().world().destroy(victim);
        engine::Engine::instance().scenes().loadScene("Next");
    }
    engine::Routine loop() {
        for (;;) {
            co_await engine::WaitFrame{};
            note("routine");
        }
    }
    GameObject* victim = nullptr;
    bool armed = false;
};

TEST_F(FrameOrder, PhasesRunInTheEngineOrder) {
    h.registerScene("Next", [] {});
    auto* driver = make("Driver")->addComponent<FrameDriver>();
    auto* victim = make("Victim")->addComponent<RecordingComponent>("victim");
    driver->victim = &victim->gameObject();
    recorded().clear();

    // Each frame is given just enough time for one physics step.
    const float step = engine::Time::fixedDeltaTime();
    h.engine().runFrame(step * 1.5f);
    const std::vector<std::string> first = {
        "sys.input", "c.start",       "victim.start",  "c.fixedUpdate",  "victim.fixedUpdate", "sys.physics",
        "c.update",  "victim.update", "sys.animation", "c.lateUpdate",   "victim.lateUpdate",  "sys.render",
        "c.onGUI",   "victim.onGUI",  "sys.gui",       "sys.endOfFrame",
    };
    EXPECT_EQ(recorded(), first);

    recorded().clear();
    driver->armed = true;
    h.engine().runFrame(step * 0.5f);
    const std::vector<std::string> second = {
        "sys.input",
        "c.fixedUpdate",
        "victim.fixedUpdate",
        "sys.physics",
        "c.update",
        "victim.update",
        "c.routine",
        "sys.animation",
        "c.lateUpdate",
        "victim.lateUpdate",
        "sys.render",
        "c.onGUI",
        "victim.onGUI",
        "sys.gui",
        // deferred destruction, then the scene switch (which removes the driver's scene)
        "victim.onDisable",
        "victim.onDestroy",
        "c.onDisable",
        "c.onDestroy",
        "sys.sceneLoaded:Next",
        "sys.endOfFrame",
    };
    EXPECT_EQ(recorded(), second);
}

// Adds a recording component to another object during its own update.
class Spawner : public RecordingComponent {
public:
    void update() override {
        note("update");
        if (!spawned) {
            spawned = gameObject().addComponent<RecordingComponent>("late");
        }
    }
    RecordingComponent* spawned = nullptr;
};

TEST_F(FrameOrder, FirstFrameHookRunsBeforeFirstUpdateForEveryWayAComponentArrives) {
    auto* spawner = make("Spawner")->addComponent<Spawner>();
    GameObject* sleeper = make("Sleeper");
    sleeper->setActive(false);
    sleeper->addComponent<RecordingComponent>("sleeper");

    h.step();
    ASSERT_NE(spawner->spawned, nullptr);
    // Added mid-update: created at once, but no update in the frame it arrived.
    EXPECT_EQ(count("late.awake"), 1);
    EXPECT_EQ(count("late.start"), 0);
    EXPECT_EQ(count("late.update"), 0);
    // On an inactive object: not even created yet.
    EXPECT_EQ(count("sleeper.awake"), 0);

    recorded().clear();
    sleeper->setActive(true);
    h.step();
    for (const std::string tag : {"late", "sleeper"}) {
        auto start = std::find(recorded().begin(), recorded().end(), tag + ".start");
        auto update = std::find(recorded().begin(), recorded().end(), tag + ".update");
        ASSERT_NE(start, recorded().end()) << tag;
        ASSERT_NE(update, recorded().end()) << tag;
        EXPECT_LT(start, update) << tag;
        EXPECT_EQ(count(tag + ".start"), 1) << tag;
    }
    // The activation itself ran the creation and enable hooks before the frame.
    EXPECT_EQ(recorded().front(), "sleeper.awake");
}

TEST_F(FrameOrder, ADisabledComponentStartsOnlyOnceEnabled) {
    auto* c = make("Obj")->addComponent<RecordingComponent>();
    c->setEnabled(false);
    h.step(2);
    EXPECT_EQ(count("c.start"), 0);
    EXPECT_EQ(count("c.update"), 0);
    c->setEnabled(true);
    h.step();
    EXPECT_EQ(count("c.start"), 1);
    EXPECT_EQ(count("c.update"), 1);
}

// From its update, wakes one object and puts another to sleep.
class Switcher : public RecordingComponent {
public:
    using RecordingComponent::RecordingComponent;
    void update() override {
        note("update");
        if (!armed) return;
        for (GameObject* g : wake)
            g->setActive(true);
        for (GameObject* g : sleep)
            g->setActive(false);
        armed = false;
    }
    std::vector<GameObject*> wake, sleep;
    bool armed = false;
};

// The loops skip idle components, yet one woken or put to sleep during a phase is treated
// as the loop finds it when its turn comes: a later one woken is called in that phase, an
// earlier one woken waits for the next frame, a later one put to sleep is not called.
TEST_F(FrameOrder, ComponentsWokenOrPutToSleepMidPhaseAreCalledAsTheirTurnFindsThem) {
    GameObject* before = make("Before");
    before->addComponent<RecordingComponent>("before");
    auto* switcher = make("Switcher")->addComponent<Switcher>("switch");
    GameObject* later = make("Later");
    later->addComponent<RecordingComponent>("later");
    GameObject* sleeper = make("Sleeper");
    sleeper->addComponent<RecordingComponent>("sleeper");
    GameObject* last = make("Last");
    last->addComponent<RecordingComponent>("last");
    h.step(); // all started
    before->setActive(false);
    later->setActive(false);
    h.step(2); // the idle ones drop out of the loops
    recorded().clear();

    switcher->wake = {before, later};
    switcher->sleep = {sleeper};
    switcher->armed = true;
    h.engine().runFrame(engine::Time::fixedDeltaTime() * 0.5f); // no physics step
    std::vector<std::string> updates;
    for (const std::string& e : recorded())
        if (e.ends_with(".update")) updates.push_back(e);
    EXPECT_EQ(updates, (std::vector<std::string>{"switch.update", "later.update", "last.update"}));
    EXPECT_EQ(count("before.lateUpdate"), 1);
    EXPECT_EQ(count("sleeper.lateUpdate"), 0);
    EXPECT_EQ(count("later.start"), 0); // started before it slept

    recorded().clear();
    h.engine().runFrame(engine::Time::fixedDeltaTime() * 0.5f);
    EXPECT_EQ(count("before.update"), 1);
    EXPECT_EQ(count("later.update"), 1);
    EXPECT_EQ(count("sleeper.update"), 0);
}

// Counts its physics steps and resumes of a seconds wait and of a frame wait.
class PauseProbe : public engine::Component {
public:
    int steps = 0, updates = 0, secondsResumed = 0, framesResumed = 0;
    float lastDelta = -1.f;
    void start() override {
        startRoutine(seconds());
        startRoutine(frames());
    }
    void fixedUpdate() override { ++steps; }
    void update() override {
        ++updates;
        lastDelta = engine::Time::deltaTime();
    }
    engine::Routine seconds() {
        for (;;) {
            co_await engine::WaitSeconds{0.1f};
            ++secondsResumed;
        }
    }
    engine::Routine frames() {
        for (;;) {
            co_await engine::WaitFrame{};
            ++framesResumed;
        }
    }
};

TEST_F(FrameOrder, TimeScaleZeroStopsPhysicsAndScaledWaitsButNotFrames) {
    auto* p = make("Probe")->addComponent<PauseProbe>();
    h.stepSeconds(1.f);
    EXPECT_GT(p->steps, 40);
    EXPECT_GT(p->secondsResumed, 8);

    engine::Time::setTimeScale(0.f);
    const int steps = p->steps, secs = p->secondsResumed, frames = p->framesResumed, updates = p->updates;
    h.step(120);
    EXPECT_EQ(p->steps, steps);
    EXPECT_EQ(p->secondsResumed, secs);
    EXPECT_EQ(p->framesResumed, frames + 120);
    EXPECT_EQ(p->updates, updates + 120);
    EXPECT_FLOAT_EQ(p->lastDelta, 0.f);
    EXPECT_FLOAT_EQ(engine::Time::unscaledDeltaTime(), engine::Engine::kHeadlessFrameTime);

    engine::Time::setTimeScale(1.f);
    h.stepSeconds(0.2f);
    EXPECT_GT(p->steps, steps);
    EXPECT_GT(p->secondsResumed, secs);
}

TEST_F(FrameOrder, PhysicsStepsFollowAccumulatedScaledTime) {
    auto* p = make("Probe")->addComponent<PauseProbe>();
    h.step(); // first frame: the component starts
    const int before = p->steps;
    h.step(60); // one second: fifty steps of 0.02 s
    EXPECT_NEAR(p->steps - before, 50, 1);
    engine::Time::setTimeScale(0.5f);
    const int half = p->steps;
    h.step(60);
    EXPECT_NEAR(p->steps - half, 25, 1);
    engine::Time::setTimeScale(1.f);
}

} // namespace
