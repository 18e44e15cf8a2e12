/*
 * Checks two kinds of single instance: a plain object made by the first Instance() call, and a
 * scene component that claims the role when added and gives it up when its object is destroyed.
 * The Manager counters are static and outlast a test, so each test resets the one it checks before
 * adding components.
 */
#include "framework/Singleton.h"
#include "framework/MonoSingleton.h"
#include "tests/harness/ScenarioHarness.h"

#include <gtest/gtest.h>

namespace {

class Counter : public Singleton<Counter> {
public:
    int value = 0;

private:
    // Lets the base class reach the private constructor, which unrelated code cannot call.
    friend class Singleton<Counter>;
    Counter() { ++constructed; }

public:
    static inline int constructed = 0;
};

TEST(Singletons, OneInstanceMadeOnFirstUse) {
    Counter& a = Counter::Instance();
    a.value = 4;
    EXPECT_EQ(&Counter::Instance(), &a);
    EXPECT_EQ(Counter::Instance().value, 4);
    EXPECT_EQ(Counter::constructed, 1);
}

class Manager : public MonoSingleton<Manager> {
public:
    int started = 0;
    int updates = 0;
    void awake() override {
        // The base runs first because it settles whether this component is the instance; the
        // duplicate then returns before counting.
        MonoSingleton<Manager>::awake();
        if (!IsInstance()) return;
        ++ownAwakes;
    }
    void start() override {
        ++started;
        ++totalStarts;
    }
    void update() override { ++updates; }
    static inline int ownAwakes = 0;
    static inline int totalStarts = 0;
};

TEST(Singletons, ASecondSceneSingletonRemovesItselfAndTheFirstStays) {
    ScenarioHarness h;
    Manager::ownAwakes = 0;
    EXPECT_EQ(Manager::Instance(), nullptr);
    auto* first = h.world().createObject("GameManager")->addComponent<Manager>();
    EXPECT_EQ(Manager::Instance(), first);
    engine::GameObject* other = h.world().createObject("Another");
    // A Ref turns false once the component is destroyed, where a raw pointer would dangle.
    engine::Ref<Manager> second(other->addComponent<Manager>());
    EXPECT_EQ(Manager::Instance(), first);
    h.step(2);
    EXPECT_FALSE(second) << "the duplicate component is removed";
    EXPECT_EQ(h.find("Another"), other) << "its object stays";
    EXPECT_EQ(Manager::ownAwakes, 1);
    EXPECT_EQ(first->started, 1);
    EXPECT_EQ(first->updates, 2);

    // Once the first is gone a new one can take over.
    h.world().destroy(&first->gameObject());
    h.step();
    EXPECT_EQ(Manager::Instance(), nullptr);
    auto* third = other->addComponent<Manager>();
    EXPECT_EQ(Manager::Instance(), third);
}

TEST(Singletons, TheDuplicateGetsNoFurtherHooks) {
    ScenarioHarness h;
    Manager::totalStarts = 0;
    h.world().createObject("First")->addComponent<Manager>();
    auto* dup = h.world().createObject("Second")->addComponent<Manager>();
    engine::Ref<Manager> ref(dup);
    // Its first frame would run before the deferred removal.
    h.step();
    EXPECT_FALSE(ref);
    // The count is summed over all Manager objects, so 1 means that the first one started and the
    // duplicate did not.
    EXPECT_EQ(Manager::totalStarts, 1);
    EXPECT_TRUE(h.logContains("removes itself"));
}

} // namespace
