/*
 * Checks that solid bodies keep each other apart along x. Each test builds two fencers, moves them
 * by StepMover or by a rigid body's velocity, steps the physics and reads the space left with
 * gap(). A moving body may come up to the other but neither pass nor push it, while bodies that
 * start overlapping stay put. The blades reach past the capsules, so the small final gaps also
 * show that triggers hold nobody back.
 */
#include "PhysicsFixture.h"

using engine::CapsuleCollider;

class BodySeparationTest : public PhysicsFixture {
protected:
    // A fencer-like body: a rigid body on the root (layer 15 or 20), a solid capsule on a
    // hip bone, and a blade trigger reaching forward.
    engine::GameObject* fencer(const char* name, float x, int layer, float facing) {
        engine::GameObject* root = make(name, {x, 0, 0});
        root->setLayer(layer);
        root->addComponent<engine::Rigidbody>()->setKinematic(true);
        engine::GameObject* hip = make("Hip", {0, 1, 0}, root);
        hip->setLayer(layer);
        auto* body = collider<CapsuleCollider>(hip);
        body->setRadius(0.3f);
        body->setHeight(1.6f);
        engine::GameObject* blade = make("Blade", {facing * 0.8f, 0.3f, 0}, hip);
        auto* trigger = collider<engine::BoxCollider>(blade, true);
        trigger->setSize({0.8f, 0.05f, 0.05f});
        return root;
    }
    // Free space between the capsules, each 0.3 in radius: 0 means touching, below 0 overlapping.
    // b must stand to the right of a; at x 0 and 2 the gap is 1.4.
    static float gap(engine::GameObject* a, engine::GameObject* b) {
        return b->transform().position().x - a->transform().position().x - 0.6f;
    }
};

TEST_F(BodySeparationTest, AMoverStopsAtTheOtherBodyWhichIsNotPushed) {
    engine::GameObject* player = fencer("Player", 0.f, 15, 1.f);
    engine::GameObject* enemy = fencer("Enemy", 2.f, 20, -1.f);
    player->addComponent<StepMover>(0.05f);
    step(100); // 5 units of attempted travel
    EXPECT_FLOAT_EQ(enemy->transform().position().x, 2.f);
    EXPECT_GE(gap(player, enemy), -1e-3f);
    EXPECT_LT(gap(player, enemy), 0.05f); // stopped at the body, not short of it

    // Walking away is never held back.
    player->getComponent<StepMover>()->perStep_ = -0.05f;
    step(10);
    // Ten steps of 0.05 give 0.5, and the margin covers the gap left at the stop.
    EXPECT_NEAR(gap(player, enemy), 0.5f, 0.06f);
}

TEST_F(BodySeparationTest, TwoMoversMeetWithoutPassingThrough) {
    engine::GameObject* player = fencer("Player", 0.f, 15, 1.f);
    engine::GameObject* enemy = fencer("Enemy", 3.f, 20, -1.f);
    player->addComponent<StepMover>(0.07f);
    enemy->addComponent<StepMover>(-0.03f);
    // They close by 0.1 a step, so the gap of 2.4 is gone after about 24 steps and the rest press
    // them together.
    step(100);
    EXPECT_LT(player->transform().position().x, enemy->transform().position().x);
    EXPECT_GE(gap(player, enemy), -1e-3f);
    EXPECT_LT(gap(player, enemy), 0.1f);
}

TEST_F(BodySeparationTest, AVelocityDrivenBodyIsStoppedToo) {
    engine::GameObject* player = fencer("Player", 0.f, 15, 1.f);
    engine::GameObject* enemy = fencer("Enemy", 2.f, 20, -1.f);
    auto* body = player->getComponent<engine::Rigidbody>();
    body->setKinematic(false);
    body->setVelocity({3.f, 0, 0});
    step(60);
    EXPECT_FLOAT_EQ(enemy->transform().position().x, 2.f);
    EXPECT_GE(gap(player, enemy), -1e-3f);
    // The blocked speed is taken out of the body, not just its movement.
    EXPECT_FLOAT_EQ(body->velocity().x, 0.f);
}

TEST_F(BodySeparationTest, BodiesAlreadyOverlappingAreLeftWhereTheyAre) {
    engine::GameObject* player = fencer("Player", 0.f, 15, 1.f);
    // The gap starts at -0.3.
    engine::GameObject* enemy = fencer("Enemy", 0.3f, 20, -1.f);
    step(5);
    EXPECT_FLOAT_EQ(player->transform().position().x, 0.f);
    EXPECT_FLOAT_EQ(enemy->transform().position().x, 0.3f);
}
