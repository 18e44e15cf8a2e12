/*
 * Checks collider geometry and rigidbody motion against a live headless engine: world bounds,
 * clamping of points to them, triggers carried by a parent chain, motion by velocity and the
 * lookup of the owning body. The tests build objects with the fixture's helpers, change transforms
 * or shapes, then read the results. Bounds are read right after a change, with no step between, so
 * they have to follow the current transform; motion and trigger callbacks come only from a step.
 */
#include "PhysicsFixture.h"

#include "engine/physics/Physics.h"

#include <glm/gtc/quaternion.hpp>

using engine::BoxCollider;
using engine::CapsuleCollider;
using engine::SphereCollider;

namespace {
// Compares axis by axis, so a failure names the axis; the tolerance absorbs the rounding of
// rotations.
void expectNear(const glm::vec3& a, const glm::vec3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}
} // namespace

class ColliderTest : public PhysicsFixture {};

TEST_F(ColliderTest, BoundsOfEachShapeFollowTransformScaleAndCenter) {
    auto* box = collider<BoxCollider>(make("Box", {1, 2, 3}));
    box->setSize({2, 4, 6});
    box->center = {1, 0, 0};
    // The offset is added to the position, (1,2,3) + (1,0,0), and the extents are half the size.
    expectNear(box->bounds().center, {2, 2, 3});
    expectNear(box->bounds().extents, {1, 2, 3});

    // A quarter turn about y swaps the box's x and z extents.
    box->transform().setLocalRotation(glm::angleAxis(glm::radians(90.f), glm::vec3(0, 1, 0)));
    expectNear(box->bounds().extents, {3, 2, 1});
    // The turn takes the offset (1,0,0) to (0,0,-1), so the center is (1,2,3) + (0,0,-1).
    expectNear(box->bounds().center, {1, 2, 2}); // the center offset turns too

    auto* sphere = collider<SphereCollider>(make("Sphere", {0, 0, 0}));
    sphere->setRadius(0.5f);
    sphere->transform().setLocalScale({1, 3, 2}); // the largest axis scales the radius
    // 0.5 * 3 = 1.5 on every axis: the shape stays a sphere under uneven scale.
    expectNear(sphere->bounds().extents, {1.5f, 1.5f, 1.5f});

    auto* capsule = collider<CapsuleCollider>(make("Capsule", {0, 0, 0}));
    capsule->setRadius(0.25f);
    capsule->setHeight(2.f);
    capsule->setDirection(2);
    // Direction 2 lays the long axis along z. The height includes the round caps, so the half
    // length is 2 / 2 = 1 and not 1.25.
    expectNear(capsule->bounds().extents, {0.25f, 0.25f, 1.f});
}

TEST_F(ColliderTest, ClosestPointOnBoundsClampsOutsidePointsAndKeepsInsideOnes) {
    auto* box = collider<BoxCollider>(make("Box", {0, 1, 0}));
    box->setSize({2, 2, 2});
    // The box spans x -1..1, y 0..2 and z -1..1, and each axis is clamped by itself: 5 becomes 1,
    // 1.5 stays, -4 becomes -1.
    expectNear(box->closestPointOnBounds({5, 1.5f, -4}), {1, 1.5f, -1});
    expectNear(box->closestPointOnBounds({0.2f, 0.5f, 0.1f}), {0.2f, 0.5f, 0.1f});
    expectNear(box->closestPointOnBounds({-3, 10, 0}), {-1, 2, 0});
}

TEST_F(ColliderTest, CollidersOnBonesFollowTheirMovingParents) {
    // A fencer-like chain: root -> arm -> blade (trigger at an offset).
    engine::GameObject* root = make("Root", {0, 0, 0});
    engine::GameObject* arm = make("Arm", {0, 1, 0}, root);
    engine::GameObject* bladeBone = make("Bone001", {0.5f, 0, 0}, arm);
    auto* blade = collider<SphereCollider>(bladeBone, true);
    blade->setRadius(0.1f);
    blade->center = {0.5f, 0, 0};
    std::vector<std::string> log;
    engine::GameObject* target = make("Target", {0, 1, 2});
    collider<BoxCollider>(target)->setSize({0.4f, 0.4f, 0.4f});
    target->addComponent<TriggerLog>(&log);

    step();
    EXPECT_TRUE(log.empty());
    // The bone's 0.5 and the collider's own offset of 0.5 add up to x = 1, at the arm's height.
    expectNear(blade->bounds().center, {1, 1, 0});

    // A quarter turn of the arm about y swings the blade from +x to +z, and moving the
    // root 1 along z brings it into the target.
    arm->transform().setLocalRotation(glm::angleAxis(glm::radians(-90.f), glm::vec3(0, 1, 0)));
    root->transform().setPosition({0, 0, 1});
    // The turned arm puts the blade at (0,1,1), and the root's move adds 1 along z.
    expectNear(blade->bounds().center, {0, 1, 2});
    step();
    EXPECT_EQ(log, (std::vector<std::string>{"Target enter Bone001"}));

    engine::RaycastHit hit;
    ASSERT_TRUE(engine::Physics::raycast({0, 1, 5}, {0, 0, -1}, hit, 10.f));
    // Seen from z = 5, the box's face is at 2 + 0.2 = 2.2 and the blade's sphere begins at 2.1.
    EXPECT_EQ(hit.collider, target->getComponent<BoxCollider>()); // the target's face comes first
}

TEST_F(ColliderTest, NonKinematicBodiesMoveByVelocityAndKinematicOnesDoNot) {
    engine::GameObject* free = make("Free", {0, 0, 0});
    auto* freeBody = free->addComponent<engine::Rigidbody>();
    freeBody->setVelocity({1, 0, 0});
    engine::GameObject* held = make("Held", {0, 5, 0});
    auto* heldBody = held->addComponent<engine::Rigidbody>();
    heldBody->setKinematic(true);
    heldBody->setVelocity({1, 0, 0});
    engine::GameObject* falling = make("Falling", {0, 10, 0});
    auto* fallingBody = falling->addComponent<engine::Rigidbody>();
    fallingBody->useGravity = true;

    step(10);
    // Ten steps of 0.02 s at velocity 1 give 0.2; y stays 0 because gravity was not turned on for
    // this body.
    expectNear(free->transform().position(), {0.2f, 0, 0});
    expectNear(held->transform().position(), {0, 5, 0});
    EXPECT_LT(falling->transform().position().y, 10.f);
    EXPECT_LT(fallingBody->velocity().y, 0.f);

    // No physics steps at time scale 0.
    engine::Time::setTimeScale(0.f);
    step(5);
    // The scale is set by a static call, not on this fixture's engine, so it is put back before
    // the test ends.
    engine::Time::setTimeScale(1.f);
    expectNear(free->transform().position(), {0.2f, 0, 0});
}

TEST_F(ColliderTest, AttachedRigidbodyIsFoundOnTheObjectOrAParent) {
    engine::GameObject* root = make("Root", {0, 0, 0});
    auto* body = root->addComponent<engine::Rigidbody>();
    auto* own = collider<BoxCollider>(root);
    // The inner make runs first and gives Hip, so the body sits two levels above Leg.
    auto* child = collider<CapsuleCollider>(make("Leg", {0, -1, 0}, make("Hip", {0, 1, 0}, root)));
    auto* loose = collider<SphereCollider>(make("Loose", {5, 0, 0}));
    EXPECT_EQ(own->attachedRigidbody(), body);
    EXPECT_EQ(child->attachedRigidbody(), body);
    EXPECT_EQ(loose->attachedRigidbody(), nullptr);
}
