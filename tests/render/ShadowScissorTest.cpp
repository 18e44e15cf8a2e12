#include "RenderTestEnv.h"

#include "engine/render/MeshRenderer.h"
#include "engine/render/ShadowScissor.h"
#include "engine/render/SkinnedMeshRenderer.h"

#include <glm/gtc/matrix_transform.hpp>

using namespace engine;

namespace {

bool inside(const Bounds& b, const glm::vec3& p) {
    const glm::vec3 d = glm::abs(p - b.center) - b.extents;
    return d.x <= 1e-4f && d.y <= 1e-4f && d.z <= 1e-4f;
}

} // namespace

// An arm of two bones, posed several ways under a moved and turned model: the box holds
// every posed vertex, a vertex blended between the bones and one that no bone moves too.
TEST_F(RenderTest, ShadowCasterBoundsHoldThePosedSkin) {
    auto* model = world().createObject("Model");
    auto* shoulder = world().createObject("Shoulder", &model->transform());
    auto* elbow = world().createObject("Elbow", &shoulder->transform());
    elbow->transform().setLocalPosition({1, 0, 0});
    auto* arm = world().createObject("Arm", &model->transform());
    auto* skin = arm->addComponent<SkinnedMeshRenderer>();
    auto mesh = std::make_shared<Mesh>("Arm");
    mesh->positions = {{0, 0, 0}, {0.5f, 0.1f, 0}, {1, 0, 0.1f}, {1.6f, 0, 0}, {2, -0.1f, 0}, {0, 1, 0}};
    mesh->normals.assign(mesh->positions.size(), {0, 1, 0});
    mesh->joints = {{0, 0, 0, 0}, {0, 0, 0, 0}, {0, 1, 0, 0}, {1, 0, 0, 0}, {1, 0, 0, 0}, {0, 0, 0, 0}};
    mesh->weights = {{1, 0, 0, 0}, {1, 0, 0, 0}, {0.5f, 0.5f, 0, 0},
                     {1, 0, 0, 0}, {1, 0, 0, 0}, {0, 0, 0, 0}};
    mesh->indices = {0, 1, 2, 2, 3, 4};
    skin->mesh = mesh;
    skin->bones = {Ref<GameObject>(shoulder), Ref<GameObject>(elbow)};
    for (auto* b : {shoulder, elbow})
        skin->inverseBindMatrices.push_back(glm::inverse(b->transform().localToWorldMatrix()));

    const struct {
        glm::vec3 modelAt, modelTurn, shoulderTurn, elbowTurn;
    } poses[] = {
        {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}},
        {{3, 1, -2}, {0, 40, 0}, {0, 0, 90}, {0, 0, 0}},
        {{-1, 0, 5}, {10, -70, 0}, {0, 30, 45}, {0, 0, -135}},
        {{0, 2, 0}, {0, 180, 0}, {80, 0, 0}, {0, 90, 90}},
    };
    for (const auto& pose : poses) {
        model->transform().setPosition(pose.modelAt);
        model->transform().setLocalEulerAngles(pose.modelTurn);
        shoulder->transform().setLocalEulerAngles(pose.shoulderTurn);
        elbow->transform().setLocalEulerAngles(pose.elbowTurn);
        Bounds b;
        ASSERT_TRUE(ShadowScissor::casterBounds(*skin, b));
        const glm::mat4& toWorld = arm->transform().localToWorldMatrix();
        for (const glm::vec3& p : skin->skinnedPositions()) {
            const glm::vec3 world(toWorld * glm::vec4(p, 1.f));
            EXPECT_TRUE(inside(b, world)) << "vertex at " << world.x << ", " << world.y << ", " << world.z;
        }
        // It follows the pose rather than the bind-pose box: the bent arm's tip is in it.
        EXPECT_GT(b.extents.x + b.extents.y + b.extents.z, 0.5f);
    }

    // A vertex moved by a bone the renderer lacks cannot be bounded.
    skin->bones.pop_back();
    Bounds b;
    EXPECT_FALSE(ShadowScissor::casterBounds(*skin, b));

    // A plain renderer is bounded by its box.
    auto* cube = world().createObject("Cube")->addComponent<MeshRenderer>();
    cube->mesh = Mesh::primitive("cube");
    cube->transform().setPosition({2, 0.5f, 1});
    ASSERT_TRUE(ShadowScissor::casterBounds(*cube, b));
    EXPECT_NEAR(glm::length(b.center - glm::vec3(2, 0.5f, 1)), 0.f, 1e-5f);
}

// The rectangle holds every flattened corner of every pass as seen by the camera, within
// the viewport; nothing to cast gives an empty one, a shadow behind the eye none at all.
TEST(ShadowScissor, RectangleHoldsTheFlattenedBoxesOfEveryPass) {
    const glm::mat4 view = glm::lookAt(glm::vec3(0, 1.5f, -6), glm::vec3(0, 0.5f, 0), glm::vec3(0, 1, 0));
    const glm::mat4 viewProj = glm::perspective(glm::radians(45.f), 16.f / 9.f, 0.1f, 100.f) * view;
    const glm::ivec4 viewport(0, 0, 1280, 720);
    const auto passes = PlanarShadow::passes({-0.35f, -0.8f, 0.45f}, 0.f, 0.6f, 8.f, 3);
    const std::vector<Bounds> boxes = {{{-1, 0.9f, 0}, {0.3f, 0.9f, 0.3f}},
                                       {{1.2f, 0.9f, 0.2f}, {0.4f, 0.9f, 0.2f}}};

    glm::ivec4 r;
    ASSERT_TRUE(ShadowScissor::screenRect(boxes, passes, viewProj, viewport, r));
    ASSERT_GT(r.z, 0);
    ASSERT_GT(r.w, 0);
    EXPECT_LT(r.z * r.w, viewport.z * viewport.w / 4) << "the shadow is a small part of the frame";
    for (const auto& pass : passes)
        for (const Bounds& b : boxes)
            for (float fx : {-1.f, -0.3f, 1.f})
                for (float fy : {-1.f, 0.5f, 1.f})
                    for (float fz : {-1.f, 1.f}) {
                        const glm::vec3 p = b.center + b.extents * glm::vec3(fx, fy, fz);
                        const glm::vec4 c = viewProj * pass.projection * glm::vec4(p, 1.f);
                        const glm::vec2 px = (glm::vec2(c) / c.w * 0.5f + 0.5f) * glm::vec2(1280, 720);
                        EXPECT_GE(px.x, static_cast<float>(r.x));
                        EXPECT_GE(px.y, static_cast<float>(r.y));
                        EXPECT_LE(px.x, static_cast<float>(r.x + r.z));
                        EXPECT_LE(px.y, static_cast<float>(r.y + r.w));
                    }

    // A camera rectangle elsewhere in the window clips it.
    const glm::ivec4 left(0, 0, 640, 720);
    glm::ivec4 clipped;
    ASSERT_TRUE(ShadowScissor::screenRect(boxes, passes, viewProj, left, clipped));
    EXPECT_LE(clipped.x + clipped.z, 640);

    ASSERT_TRUE(ShadowScissor::screenRect({}, passes, viewProj, viewport, r));
    EXPECT_EQ(r.z * r.w, 0);
    // Far off to one side: nothing lands in the viewport.
    ASSERT_TRUE(
        ShadowScissor::screenRect({{{60, 0.5f, 0}, {0.3f, 0.5f, 0.3f}}}, passes, viewProj, viewport, r));
    EXPECT_EQ(r.z * r.w, 0);
    // Behind the camera: no rectangle bounds what the perspective turns inside out.
    EXPECT_FALSE(
        ShadowScissor::screenRect({{{0, 0.5f, -7}, {0.3f, 0.5f, 0.3f}}}, passes, viewProj, viewport, r));
}
