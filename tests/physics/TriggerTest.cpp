#include "PhysicsFixture.h"

using engine::BoxCollider;
using engine::SphereCollider;

namespace {
using Log = std::vector<std::string>;
}

class TriggerTest : public PhysicsFixture {
protected:
    // A trigger "Blade" overlapping two solid bodies, created in the order Blade, Body1, Body2.
    void SetUp() override {
        blade = make("Blade", {0, 0, 0});
        collider<SphereCollider>(blade, true)->setRadius(0.5f);
        blade->addComponent<TriggerLog>(&log);
        body1 = make("Body1", {0.6f, 0, 0});
        collider<BoxCollider>(body1)->setSize({0.5f, 0.5f, 0.5f});
        body1->addComponent<TriggerLog>(&log);
        body2 = make("Body2", {-0.6f, 0, 0});
        body2Collider = collider<BoxCollider>(body2);
        body2Collider->setSize({0.5f, 0.5f, 0.5f});
        body2->addComponent<TriggerLog>(&log);
    }

    Log takeLog() { return std::exchange(log, {}); }

    Log log;
    engine::GameObject* blade = nullptr;
    engine::GameObject* body1 = nullptr;
    engine::GameObject* body2 = nullptr;
    BoxCollider* body2Collider = nullptr;
};

TEST_F(TriggerTest, EnterStayLeaveReachBothObjectsOncePerStepInCreationOrder) {
    step();
    EXPECT_EQ(takeLog(),
              (Log{"Blade enter Body1", "Body1 enter Blade", "Blade enter Body2", "Body2 enter Blade"}));
    step();
    EXPECT_EQ(takeLog(),
              (Log{"Blade stay Body1", "Body1 stay Blade", "Blade stay Body2", "Body2 stay Blade"}));

    body1->transform().setPosition({3.f, 0, 0});
    step();
    EXPECT_EQ(takeLog(),
              (Log{"Blade exit Body1", "Body1 exit Blade", "Blade stay Body2", "Body2 stay Blade"}));
    step();
    EXPECT_EQ(takeLog(), (Log{"Blade stay Body2", "Body2 stay Blade"}));
}

TEST_F(TriggerTest, SolidCollidersAloneRaiseNothing) {
    blade->getComponent<SphereCollider>()->setTrigger(false);
    step(2);
    EXPECT_TRUE(log.empty());
    // Turned back into a trigger, it reports its overlaps again.
    blade->getComponent<SphereCollider>()->setTrigger(true);
    step();
    EXPECT_EQ(takeLog(),
              (Log{"Blade enter Body1", "Body1 enter Blade", "Blade enter Body2", "Body2 enter Blade"}));
}

TEST_F(TriggerTest, DeactivatingAnObjectSendsLeaveAtOnceAndReactivatingEntersAgain) {
    step();
    takeLog();
    body2->setActive(false);
    // The inactive object gets no callbacks; its partner hears that it left.
    EXPECT_EQ(takeLog(), (Log{"Blade exit Body2"}));
    step();
    EXPECT_EQ(takeLog(), (Log{"Blade stay Body1", "Body1 stay Blade"}));
    body2->setActive(true);
    step();
    EXPECT_EQ(takeLog(),
              (Log{"Blade stay Body1", "Body1 stay Blade", "Blade enter Body2", "Body2 enter Blade"}));
}

TEST_F(TriggerTest, DisablingTheColliderSendsLeaveToBothObjects) {
    step();
    takeLog();
    body2Collider->setEnabled(false);
    EXPECT_EQ(takeLog(), (Log{"Blade exit Body2", "Body2 exit Blade"}));
    step();
    EXPECT_EQ(takeLog(), (Log{"Blade stay Body1", "Body1 stay Blade"}));
}

TEST_F(TriggerTest, DestroyingAnObjectSendsLeaveOnceAndNothingAfter) {
    step();
    takeLog();
    world().destroy(body1);
    step(); // the step still sees Body1; it goes at the end of the frame
    Log afterDestroy = takeLog();
    ASSERT_FALSE(afterDestroy.empty());
    EXPECT_EQ(afterDestroy.back(), "Blade exit Body1");
    EXPECT_EQ(std::count(afterDestroy.begin(), afterDestroy.end(), "Blade exit Body1"), 1);
    step();
    EXPECT_EQ(takeLog(), (Log{"Blade stay Body2", "Body2 stay Blade"}));
    EXPECT_EQ(physics.triggerPairCount(), 1u);
}

// A callback that switches a partner off in the middle of delivery must not leave stale
// pairs or deliver to the switched-off collider.
class DisableOnEnter : public engine::Component {
public:
    engine::GameObject* victim = nullptr;
    void onTriggerEnter(engine::Collider&) override {
        if (victim) victim->setActive(false);
        victim = nullptr;
    }
};

TEST_F(TriggerTest, DeactivationInsideACallbackIsSafe) {
    blade->addComponent<DisableOnEnter>()->victim = body2;
    step();
    Log first = takeLog();
    EXPECT_EQ(std::count(first.begin(), first.end(), "Body2 enter Blade"), 0);
    step();
    EXPECT_EQ(takeLog(), (Log{"Blade stay Body1", "Body1 stay Blade"}));
}

TEST_F(TriggerTest, CollidersOfOneRigidbodyDoNotMeet) {
    // A guard on the blade's own body overlaps the blade: that pair stays quiet.
    blade->addComponent<engine::Rigidbody>()->setKinematic(true);
    engine::GameObject* guard = make("Guard", {0.1f, 0, 0}, blade);
    collider<BoxCollider>(guard)->setSize({0.2f, 0.2f, 0.2f});
    guard->addComponent<TriggerLog>(&log);
    step();
    EXPECT_EQ(takeLog(),
              (Log{"Blade enter Body1", "Body1 enter Blade", "Blade enter Body2", "Body2 enter Blade"}));
}
