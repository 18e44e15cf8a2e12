#include "PhysicsFixture.h"

#include "engine/physics/Physics.h"

#include <functional>

using engine::BoxCollider;
using engine::Physics;
using engine::RaycastHit;

class RaycastTest : public PhysicsFixture {
protected:
    // Along +x from the origin: a body on layer 20 at x = 2, a body on layer 15 at x = 5,
    // and a trigger on layer 15 at x = 8.
    void SetUp() override {
        near20 = body("Near", 2.f, 20, false);
        far15 = body("Far", 5.f, 15, false);
        trigger15 = body("Trigger", 8.f, 15, true);
    }
    BoxCollider* body(const char* name, float x, int layer, bool trigger) {
        engine::GameObject* g = make(name, {x, 0, 0});
        g->setLayer(layer);
        auto* c = collider<BoxCollider>(g, trigger);
        c->setSize({1, 1, 1});
        return c;
    }
    BoxCollider* near20 = nullptr;
    BoxCollider* far15 = nullptr;
    BoxCollider* trigger15 = nullptr;
};

TEST_F(RaycastTest, HitsOnlyTheMaskedLayerWithinTheMaximumDistance) {
    struct Case {
        int mask;
        float maxDistance;
        int expected; // index into {near20, far15}; -1: no hit
        float distance;
    };
    const Case cases[] = {
        {Physics::kAllLayers, 100.f, 0, 1.5f},
        {Physics::layerBit(15), 100.f, 1, 4.5f},
        {Physics::layerBit(20), 100.f, 0, 1.5f},
        {Physics::layerBit(15), 4.4f, -1, 0.f}, // stops short of the layer-15 body
        {Physics::layerBit(3), 100.f, -1, 0.f}, // nothing on that layer
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("mask " + std::to_string(c.mask) + " max " + std::to_string(c.maxDistance));
        RaycastHit hit;
        bool got = Physics::raycast({0, 0, 0}, {3, 0, 0}, hit, c.maxDistance, c.mask);
        if (c.expected < 0) {
            EXPECT_FALSE(got);
            continue;
        }
        ASSERT_TRUE(got);
        BoxCollider* expected[] = {near20, far15};
        EXPECT_EQ(hit.collider, expected[c.expected]);
        EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
        EXPECT_NEAR(hit.point.x, c.distance, 1e-3f);
        EXPECT_NEAR(hit.normal.x, -1.f, 1e-3f);
    }
}

TEST_F(RaycastTest, TriggersAreHitToo) {
    RaycastHit hit;
    ASSERT_TRUE(Physics::raycast({10, 0, 0}, {-1, 0, 0}, hit, 3.f, Physics::layerBit(15)));
    EXPECT_EQ(hit.collider, trigger15);
    EXPECT_NEAR(hit.point.x, 8.5f, 1e-3f);
}

TEST_F(RaycastTest, SeesCollidersWhereTheyAreNowAndIgnoresDisabledOnes) {
    // Moved in this frame, before any physics step.
    near20->transform().setPosition({0, 3, 0});
    RaycastHit hit;
    ASSERT_TRUE(Physics::raycast({0, 0, 0}, {0, 1, 0}, hit, 10.f, Physics::layerBit(20)));
    EXPECT_EQ(hit.collider, near20);
    EXPECT_NEAR(hit.distance, 2.5f, 1e-3f);
    near20->setEnabled(false);
    EXPECT_FALSE(Physics::raycast({0, 0, 0}, {0, 1, 0}, hit, 10.f));
}

TEST_F(RaycastTest, ZeroLengthRaysHitNothing) {
    RaycastHit hit;
    EXPECT_FALSE(Physics::raycast({0, 0, 0}, {0, 0, 0}, hit, 10.f));
    EXPECT_FALSE(Physics::raycast({0, 0, 0}, {1, 0, 0}, hit, 0.f));
    EXPECT_EQ(hit.collider, nullptr);
}

// Rays cast one after another with no physics step between them, as the blades' detectors
// cast them within a frame: each sees what changed since the one before, whether the change
// was to the collider (its centre, its size) or to a parent of its object.
TEST_F(RaycastTest, EachRaySeesWhatChangedSinceTheRayBefore) {
    engine::GameObject* holder = make("Holder", {0, 0, 0});
    near20->transform().setParent(&holder->transform());
    auto nearest = [&] {
        RaycastHit hit;
        return Physics::raycast({0, 0, 0}, {1, 0, 0}, hit, 100.f, Physics::layerBit(20)) ? hit.distance
                                                                                         : -1.f;
    };
    const struct {
        const char* change;
        std::function<void()> apply;
        float distance;
    } cases[] = {
        {"nothing yet", [] {}, 1.5f},
        {"nothing since the last ray", [] {}, 1.5f},
        {"the centre",
         [&] {
             near20->center = {1, 0, 0};
         },
         2.5f},
        {"the size",
         [&] {
             near20->setSize({3, 1, 1});
         },
         1.5f},
        {"the parent's position",
         [&] {
             holder->transform().setLocalPosition({2, 0, 0});
         },
         3.5f},
        {"the parent's position back",
         [&] {
             holder->transform().setLocalPosition({0, 0, 0});
         },
         1.5f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        c.apply();
        EXPECT_NEAR(nearest(), c.distance, 1e-3f);
    }
}
