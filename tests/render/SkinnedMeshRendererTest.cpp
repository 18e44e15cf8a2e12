#include "RenderTestEnv.h"

#include "engine/render/SkinnedMeshRenderer.h"

#include <glm/gtc/matrix_transform.hpp>

using namespace engine;

// Two bones: a root at the origin and a child one unit up; the mesh's top vertex follows
// the child, the bottom one the root, the middle one both by half.
TEST_F(RenderTest, SkinFollowsItsBonesAndSurvivesMissingOnes) {
    auto* model = world().createObject("Model");
    model->transform().setPosition({10, 0, 0});
    auto* hip = world().createObject("Bip001", &model->transform());
    auto* spine = world().createObject("Bone001", &hip->transform());
    spine->transform().setLocalPosition({0, 1, 0});
    auto* body = world().createObject("Body", &model->transform());
    auto* skin = body->addComponent<SkinnedMeshRenderer>();
    auto mesh = std::make_shared<Mesh>("Bar");
    mesh->positions = {{0, 0, 0}, {0, 1, 0}, {0, 2, 0}};
    mesh->normals.assign(3, {1, 0, 0});
    mesh->joints = {{0, 0, 0, 0}, {0, 1, 0, 0}, {1, 0, 0, 0}};
    mesh->weights = {{1, 0, 0, 0}, {0.5f, 0.5f, 0, 0}, {1, 0, 0, 0}};
    mesh->indices = {0, 1, 2};
    skin->mesh = mesh;
    skin->bones = {Ref<GameObject>(hip), Ref<GameObject>(spine)};
    for (auto* b : {hip, spine})
        skin->inverseBindMatrices.push_back(
            glm::inverse(body->transform().worldToLocalMatrix() * b->transform().localToWorldMatrix()));

    // Bind pose: the mesh as authored.
    auto rest = skin->skinnedPositions();
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_NEAR(glm::length(rest[i] - mesh->positions[i]), 0.f, 1e-5f);

    // Bending the spine 90 degrees about Z swings the top vertex to (-1, 1) around the joint.
    spine->transform().setLocalEulerAngles({0, 0, 90});
    auto bent = skin->skinnedPositions();
    EXPECT_NEAR(bent[2].x, -1.f, 1e-4f);
    EXPECT_NEAR(bent[2].y, 1.f, 1e-4f);
    EXPECT_NEAR(glm::length(bent[0]), 0.f, 1e-5f);
    EXPECT_NEAR(bent[1].y, 1.f, 1e-4f); // half root, half the bent bone's (rotating about its own origin)

    // Moving the whole model moves nothing in the renderer's own space.
    model->transform().setPosition({-4, 2, 1});
    auto moved = skin->skinnedPositions();
    EXPECT_NEAR(glm::length(moved[2] - bent[2]), 0.f, 1e-4f);

    // Drawn corrections: the whole skeleton shifted and one bone moved further.
    auto offsets = std::make_shared<PoseOffsets>();
    offsets->whole = glm::translate(glm::mat4(1.f), glm::vec3(0, 0, 2));
    offsets->bones[spine] = glm::translate(glm::mat4(1.f), glm::vec3(0.5f, 0, 0));
    skin->poseOffsets = offsets;
    auto drawn = skin->skinnedPositions();
    EXPECT_NEAR(glm::length(drawn[0] - (moved[0] + glm::vec3(0, 0, 2))), 0.f, 1e-4f);
    EXPECT_NEAR(glm::length(drawn[2] - (moved[2] + glm::vec3(0.5f, 0, 2))), 0.f, 1e-4f);
    skin->poseOffsets.reset();

    // A destroyed bone counts as the identity; nothing dangles.
    world().destroy(spine);
    world().flushDestroyed();
    std::vector<glm::mat4> joints;
    skin->computeJointMatrices(joints);
    ASSERT_EQ(joints.size(), 2u);
    EXPECT_EQ(joints[1], glm::mat4(1.f));
    EXPECT_NEAR(skin->skinnedPositions()[2].y, 2.f, 1e-5f);
}
