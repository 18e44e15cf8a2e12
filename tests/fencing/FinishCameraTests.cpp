#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "fencing/FinishCamera.h"

#include <gtest/gtest.h>

// The last shot shows the score machine and both fencers, wherever along the piste the bout
// ended, and never narrows the view the bout had.
TEST(FinishCamera, FramesTheScoreMachineAndBothFencers) {
    engine::World w;
    auto* go = w.createObject("Main Camera");
    go->transform().setPosition({0.f, 1.9f, -4.4f});
    go->transform().setEulerAngles({15.f, 0.f, 0.f});
    auto* camera = go->addComponent<engine::Camera>();
    camera->setFieldOfView(45.f);
    const float margin = 0.06f;
    // Fencers' feet and heads at the ends of the bout, the machine's face at (0, 1.85, 4).
    const float ends[][2] = {{-1.f, 1.f}, {4.f, 6.5f}, {-6.5f, -3.f}, {-0.5f, 0.5f}};
    for (const auto& e : ends) {
        SCOPED_TRACE(e[0]);
        std::vector<glm::vec3> points = {
            {-1.3f, 1.35f, 4.f}, {1.3f, 1.35f, 4.f}, {-1.3f, 2.35f, 4.f}, {1.3f, 2.35f, 4.f}};
        for (float x : e) {
            points.push_back({x, 0.f, 0.f});
            points.push_back({x, 1.9f, 0.f});
        }
        const glm::vec2 framing = FinishCamera::Framing(*camera, points, margin, 45.f);
        EXPECT_GE(framing.y, 45.f);
        engine::World shot;
        auto* g = shot.createObject("Shot");
        g->transform().setPosition({framing.x, 1.9f, -4.4f});
        g->transform().setEulerAngles({15.f, 0.f, 0.f});
        auto* c = g->addComponent<engine::Camera>();
        c->setFieldOfView(framing.y);
        for (const glm::vec3& p : points) {
            const glm::vec3 v = c->worldToViewportPoint(p);
            EXPECT_GE(v.x, margin - 1e-3f);
            EXPECT_LE(v.x, 1.f - margin + 1e-3f);
            EXPECT_GE(v.y, margin - 1e-3f);
            EXPECT_LE(v.y, 1.f - margin + 1e-3f);
        }
    }
}
