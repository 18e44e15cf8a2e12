/*
 * Drives coroutine routines frame by frame through a headless harness and checks when each wait
 * resumes, when a stop takes effect and when a coroutine's locals are destroyed. A test creates a
 * Host, starts routines through it and steps the world, while the routine bodies write frame
 * numbers or texts into variables owned by the test. FrameGuard locals count destroyed frames in a
 * shared counter. The coroutine lambdas take their state as parameters, because parameters live in
 * the coroutine frame while captures would die with the temporary lambda.
 */
#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "tests/harness/ScenarioHarness.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace {

// Notes when a coroutine frame is torn down (its locals destroyed).
struct FrameGuard {
    std::shared_ptr<int> destroyed;
    // The pointer is used unchecked, so a guard needs a non-null counter, and a copied guard would
    // count twice.
    ~FrameGuard() { ++*destroyed; }
};

// A component whose routines are written by each test.
class Host : public engine::Component {
public:
    std::function<void(Host&)> onStart;
    void start() override {
        if (onStart) onStart(*this);
    }
};

class Routines : public ::testing::Test {
protected:
    Host* host(const std::string& name = "Host") {
        return h.world().createObject(name)->addComponent<Host>();
    }
    std::int64_t frame() const { return engine::Time::frameCount(); }

    ScenarioHarness h;
    std::vector<std::int64_t> resumedAt;
    // Routines hold their own copies of this pointer, so frames still alive when h is destroyed,
    // which happens after this member, can still count.
    std::shared_ptr<int> torn = std::make_shared<int>(0);
};

TEST_F(Routines, RunsAtOnceToItsFirstWait) {
    Host* c = host();
    h.step();
    bool ran = false;
    c->startRoutine([](bool& flag) -> engine::Routine {
        flag = true;
        co_await engine::WaitFrame{};
    }(ran));
    // No step has run since the start, so the flag can only have been set during the call itself.
    EXPECT_TRUE(ran);
}

TEST_F(Routines, WaitsResumeInTheirFrame) {
    struct Case {
        const char* what;
        std::function<engine::Routine(std::vector<std::int64_t>&)> make;
        // Counted from the frame in which the start hook ran.
        std::int64_t framesLater;
    };
    // Started in frame 1 (scaled time 1/60); headless frames advance 1/60 s each.
    const std::vector<Case> cases = {
        {"one frame",
         [](std::vector<std::int64_t>& out) -> engine::Routine {
             co_await engine::WaitFrame{};
             out.push_back(engine::Time::frameCount());
         },
         1},
        {"three frames",
         [](std::vector<std::int64_t>& out) -> engine::Routine {
             co_await engine::WaitFrames{3};
             out.push_back(engine::Time::frameCount());
         },
         3},
        {"half a second: the first frame at which 0.5 s have passed",
         [](std::vector<std::int64_t>& out) -> engine::Routine {
             // At 1/60 s per frame, 0.5 s takes 30 frames.
             co_await engine::WaitSeconds{0.5f};
             out.push_back(engine::Time::frameCount());
         },
         30},
        {"a tenth of a frame still waits for the next frame",
         [](std::vector<std::int64_t>& out) -> engine::Routine {
             // 0.0016 s is about a tenth of the 0.0167 s frame, yet the routine must not resume
             // within its starting frame.
             co_await engine::WaitSeconds{0.0016f};
             out.push_back(engine::Time::frameCount());
         },
         1},
    };
    for (const Case& c : cases) {
        std::vector<std::int64_t> out;
        Host* hst = host();
        // The routine starts inside the next step, so that step's frame is the base for
        // framesLater. The hook refers to locals of this iteration, so the host is not kept for
        // later cases.
        hst->onStart = [&](Host& self) { self.startRoutine(c.make(out)); };
        h.step();
        const std::int64_t started = frame();
        // Forty frames outlast the longest wait, 30, and leave room for a wrong second resume to
        // show in the size.
        h.step(40);
        ASSERT_EQ(out.size(), 1u) << c.what;
        EXPECT_EQ(out[0], started + c.framesLater) << c.what;
        h.world().destroy(&hst->gameObject());
    }
}

TEST_F(Routines, WaitUntilChecksOnceEachLaterFrame) {
    Host* c = host();
    h.step();
    bool open = true; // already true: the routine does not wait at all
    int checks = 0;
    std::int64_t resumed = 0;
    const std::int64_t started = frame();
    c->startRoutine([](bool& gate, int& n, std::int64_t& at) -> engine::Routine {
        co_await engine::WaitUntil{[&] {
            ++n;
            return gate;
        }};
        at = engine::Time::frameCount();
    }(open, checks, resumed));
    EXPECT_EQ(resumed, started);

    open = false;
    checks = 0;
    c->startRoutine([](bool& gate, int& n, std::int64_t& at) -> engine::Routine {
        co_await engine::WaitUntil{[&] {
            ++n;
            return gate;
        }};
        at = engine::Time::frameCount();
    }(open, checks, resumed));
    // Starting may already have evaluated the condition, so that count is taken off before the
    // per-frame checks are compared.
    const int atStart = checks;
    h.step(5);
    EXPECT_EQ(checks - atStart, 5);
    // The condition is only looked at again in the next step, so the routine resumes in that
    // frame.
    open = true;
    h.step();
    EXPECT_EQ(resumed, frame());
}

// Never finishes by itself, so its guard fires only when the routine is stopped or its owner goes.
// It adds one entry per frame after the one it started in.
engine::Routine counting(std::vector<std::int64_t>& out, std::shared_ptr<int> torn) {
    FrameGuard g{std::move(torn)};
    for (;;) {
        co_await engine::WaitFrame{};
        out.push_back(engine::Time::frameCount());
    }
}

// A condition that owns what it reads (a capture by value) is released exactly once, whether
// it was already met, met later, or its routine was stopped while waiting.
TEST_F(Routines, AConditionOwningItsStateIsReleasedOnce) {
    Host* c = host();
    h.step();
    auto state = std::make_shared<int>(0);
    auto wait = [](std::shared_ptr<int> s, int target) -> engine::Routine {
        auto reached = [s, target] { return *s >= target; };
        co_await engine::WaitUntil{reached};
    };
    // The target 0 equals the state, so this routine runs to its end here and gives back all its
    // references.
    c->startRoutine(wait(state, 0)); // met at once
    const std::uint64_t later = c->startRoutine(wait(state, 2));
    const std::uint64_t never = c->startRoutine(wait(state, 99));
    // The finished routine adds nothing: 1 + 2 * 3 = 7.
    EXPECT_EQ(state.use_count(),
              7); // ours, and per waiting routine its argument, its lambda and the condition
    *state = 2;
    h.step(2);
    EXPECT_FALSE(h.engine().world().routines().isRunning(later));
    // The value 2 meets the target 2 but not 99, so one routine's three references are gone: 7 - 3
    // = 4.
    EXPECT_EQ(state.use_count(), 4);
    c->stopRoutine(never);
    // Stopping frees the remaining three without another step, leaving only the test's own.
    EXPECT_EQ(state.use_count(), 1);
}

TEST_F(Routines, StoppingOneLeavesTheOthers) {
    Host* c = host();
    h.step();
    std::vector<std::int64_t> a, b;
    auto idA = c->startRoutine(counting(a, torn));
    c->startRoutine(counting(b, torn));
    h.step(2);
    c->stopRoutine(idA);
    // The frame is destroyed within the stop call, before any further step.
    EXPECT_EQ(*torn, 1);
    h.step(3);
    EXPECT_EQ(a.size(), 2u);
    // Two frames before the stop and three after it.
    EXPECT_EQ(b.size(), 5u);
    c->stopAllRoutines();
    EXPECT_EQ(*torn, 2);
    h.step();
    EXPECT_EQ(b.size(), 5u);
    EXPECT_EQ(h.world().routines().countOf(c), 0u);
}

TEST_F(Routines, StopWhenTheObjectIsDeactivatedOrTheComponentDestroyed) {
    Host* c = host("A");
    Host* d = host("B");
    h.step();
    std::vector<std::int64_t> a, b;
    c->startRoutine(counting(a, torn));
    d->startRoutine(counting(b, torn));
    h.step();

    c->gameObject().setActive(false);
    EXPECT_EQ(*torn, 1);
    c->gameObject().setActive(true); // reactivation does not bring the routine back
    // Takes effect late: the routine still runs in the first of the next three steps, which gives
    // b its second entry.
    h.world().destroy(d);            // the component only; its object stays
    h.step(3);
    EXPECT_EQ(a.size(), 1u);
    EXPECT_EQ(*torn, 2);
    EXPECT_EQ(b.size(), 2u) << "a destroyed component's routine still ran in the frame it was destroyed";
    EXPECT_NE(h.find("B"), nullptr);

    // An inactive object's component cannot start one.
    c->gameObject().setActive(false);
    // 0 is returned in place of a routine id.
    EXPECT_EQ(c->startRoutine(counting(a, torn)), 0u);
}

TEST_F(Routines, ARoutineCanStopItselfAndAllOfItsOwner) {
    Host* c = host();
    h.step();
    int after = 0;
    std::uint64_t self = 0;
    // The id is assigned only after the body has reached its first wait. It is passed by reference
    // so that the routine reads the assigned value when it resumes; a copy would still be 0.
    self = c->startRoutine(
        [](Host& owner, std::uint64_t& id, int& n, std::shared_ptr<int> t) -> engine::Routine {
            FrameGuard g{std::move(t)};
            co_await engine::WaitFrame{};
            owner.stopRoutine(id);
            ++n; // runs on to its next wait, then is gone
            co_await engine::WaitFrame{};
            ++n;
        }(*c, self, after, torn));
    std::vector<std::int64_t> other;
    c->startRoutine(counting(other, torn));
    c->startRoutine([](Host& owner) -> engine::Routine {
        co_await engine::WaitFrames{3};
        // Resumes in the third frame after the counting routine, which was started earlier, so
        // that one has three entries.
        owner.stopAllRoutines();
        co_await engine::WaitFrame{};
    }(*c));
    h.step(6);
    EXPECT_EQ(after, 1);
    EXPECT_EQ(other.size(), 3u);
    // One for the routine that stopped itself and one for the counting routine; the third has no
    // guard.
    EXPECT_EQ(*torn, 2);
    EXPECT_EQ(h.world().routines().countOf(c), 0u);
}

engine::Routine child(std::vector<std::string>& log, std::shared_ptr<int> torn) {
    FrameGuard g{std::move(torn)};
    log.push_back("child begins");
    co_await engine::WaitFrames{2};
    log.push_back("child ends");
}

engine::Routine parent(std::vector<std::string>& log, std::shared_ptr<int> torn) {
    log.push_back("parent begins");
    // Only the child has a guard, so the counter tells of the child's frame and not of the
    // parent's.
    co_await child(log, torn);
    log.push_back("parent resumes");
    co_await engine::WaitFrame{};
    log.push_back("parent ends");
}

TEST_F(Routines, ANestedRoutineRunsToItsEndBeforeItsParentGoesOn) {
    Host* c = host();
    h.step();
    std::vector<std::string> log;
    c->startRoutine(parent(log, torn));
    EXPECT_EQ(log, (std::vector<std::string>{"parent begins", "child begins"}));
    h.step();
    EXPECT_EQ(log.size(), 2u);
    // The child's second frame is up: it ends, and the parent goes on in the same frame.
    h.step();
    EXPECT_EQ(log,
              (std::vector<std::string>{"parent begins", "child begins", "child ends", "parent resumes"}));
    EXPECT_EQ(*torn, 1);
    h.step();
    EXPECT_EQ(log.back(), "parent ends");
    EXPECT_EQ(h.world().routines().countOf(c), 0u);
}

TEST_F(Routines, StoppingAParentTearsDownTheChildItWaitsOn) {
    Host* c = host();
    h.step();
    std::vector<std::string> log;
    auto id = c->startRoutine(parent(log, torn));
    h.step();
    // One of the child's two frames has passed, so it is still waiting. Only the parent's id is
    // known here, and stopping it must destroy both frames.
    c->stopRoutine(id);
    EXPECT_EQ(*torn, 1);
    h.step(4);
    EXPECT_EQ(log.size(), 2u);
}

} // namespace
