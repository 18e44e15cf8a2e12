/*
 * Checks the built-in primitives, the repair of malformed geometry, world bounds and static
 * batching through plain data, with no drawing. The first two tests work on bare meshes, while the
 * other two need the fixture's world because a renderer takes its place from its object's
 * transform. Positions are mostly judged through bounds, so a misplaced vertex shows up as a wrong
 * centre, size or corner.
 */
#include "RenderTestEnv.h"

#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/StaticBatching.h"

using namespace engine;

namespace {
// Each axis is compared on its own, so a failure tells which component is off by more than eps.
void expectVec(glm::vec3 a, glm::vec3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}
} // namespace

TEST(MeshTest, PrimitivesHaveTheirSizesAndOutwardFaces) {
    struct Case {
        const char* name;
        glm::vec3 size;
    };
    const Case cases[] = {{"cube", {1, 1, 1}},    {"sphere", {1, 1, 1}},  {"cylinder", {1, 2, 1}},
                          {"capsule", {1, 2, 1}}, {"plane", {10, 0, 10}}, {"quad", {1, 1, 0}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto m = Mesh::primitive(c.name);
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(Mesh::primitive(c.name), m); // shared
        expectVec(m->bounds().center, {0, 0, 0});
        expectVec(m->bounds().size(), c.size, 1e-3f);
        EXPECT_EQ(m->normals.size(), m->positions.size());
        EXPECT_EQ(m->uv0.size(), m->positions.size());
        // This check and the index check in the loop are ASSERTs because the loop reads three
        // indices at a time and looks up positions with them; carrying on after a failure would
        // read out of range.
        ASSERT_EQ(m->indices.size() % 3, 0u);
        // Every proper triangle winds counter-clockwise around its outward normal.
        for (std::size_t i = 0; i < m->indices.size(); i += 3) {
            auto a = m->indices[i], b = m->indices[i + 1], d = m->indices[i + 2];
            ASSERT_LT(std::max({a, b, d}), m->positions.size());
            glm::vec3 face = glm::cross(m->positions[b] - m->positions[a], m->positions[d] - m->positions[a]);
            // A triangle squeezed to no area has no direction, so its winding cannot be judged.
            if (glm::length(face) < 1e-8f) continue;
            // The sum of the three corner normals stands for the outward direction, which also
            // works on curved shapes where the corners' normals differ.
            EXPECT_GE(glm::dot(face, m->normals[a] + m->normals[b] + m->normals[d]), 0.f);
        }
    }
    EXPECT_EQ(Mesh::primitive("teapot"), nullptr);
    expectVec(Mesh::primitive("quad")->normals[0], {0, 0, -1}); // faces a camera looking along +Z
    expectVec(Mesh::primitive("plane")->normals[0], {0, 1, 0});
}

TEST(MeshTest, ValidateRepairsMalformedGeometry) {
    Mesh m("broken");
    m.positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    // Seven indices make two triangles with one left over, and the value 7 points past the three
    // vertices. After validate() six must remain, each below 3.
    m.indices = {0, 1, 2, 0, 7, 1, 2};
    // The second range asks for indices 3 to 42, so it has to be cut to end no later than 6.
    m.submeshes = {{0, 3}, {3, 40}};
    // One joint entry for three vertices cannot drive skinning, so the mesh must not count as
    // skinned afterwards.
    m.joints = {glm::uvec4(0)};
    EXPECT_FALSE(m.validate());
    EXPECT_EQ(m.indices.size(), 6u);
    for (auto i : m.indices)
        EXPECT_LT(i, 3u);
    // No normals or UVs were given; validate() must supply one of each per vertex.
    EXPECT_EQ(m.normals.size(), 3u);
    EXPECT_EQ(m.uv0.size(), 3u);
    EXPECT_FALSE(m.isSkinned());
    EXPECT_LE(m.submeshes[1].indexStart + m.submeshes[1].indexCount, 6u);
    expectVec(m.bounds().max(), {1, 1, 0});
    auto good = Mesh::createCube();
    EXPECT_TRUE(good->validate());
}

TEST_F(RenderTest, WorldBoundsFollowTheTransform) {
    auto* o = world().createObject("Box");
    o->transform().setPosition({5, 1, 0});
    o->transform().setLocalScale({2, 1, 4});
    auto* r = o->addComponent<MeshRenderer>();
    r->mesh = Mesh::primitive("cube");
    Bounds b = r->worldBounds();
    expectVec(b.center, {5, 1, 0});
    // Extents are half sizes: a unit cube scaled by 2, 1 and 4 reaches 1, 0.5 and 2 from its
    // centre.
    expectVec(b.extents, {1, 0.5f, 2});
    o->transform().setEulerAngles({0, 90, 0});
    // A quarter turn about Y swaps the reach along X and Z.
    expectVec(r->worldBounds().extents, {2, 0.5f, 1});
}

TEST_F(RenderTest, StaticBatchingMergesByMaterialAndKeepsGeometryInPlace) {
    auto red = std::make_shared<Material>("Red");
    auto blue = std::make_shared<Material>("Blue");
    auto* root = world().createObject("Stands");
    root->transform().setPosition({0, 0, 10});
    std::vector<MeshRenderer*> parts;
    for (int i = 0; i < 4; ++i) {
        auto* o = world().createObject("Seat" + std::to_string(i), &root->transform());
        o->transform().setLocalPosition({static_cast<float>(i) * 2.f, 0, 0});
        auto* r = o->addComponent<MeshRenderer>();
        r->mesh = Mesh::primitive("cube");
        // Red gets the seats at local x 0 and 4, blue those at 2 and 6, hence two batches of two
        // cubes each.
        r->setMaterial(i % 2 ? blue : red);
        parts.push_back(r);
    }
    auto* skipped = world().createObject("Off", &root->transform())->addComponent<MeshRenderer>();
    skipped->mesh = Mesh::primitive("cube");
    // A disabled renderer must stay out of the merge and keep its batched flag clear.
    skipped->setEnabled(false);

    // The source renderers stay alive and are marked batched, while the merged meshes sit on
    // renderers flagged combined below the same root. That flag is how the loop further down picks
    // them out.
    EXPECT_EQ(StaticBatching::combine(*root), 2u);
    for (auto* r : parts)
        EXPECT_TRUE(r->batched);
    EXPECT_FALSE(skipped->batched);
    std::vector<MeshRenderer*> combined;
    for (auto* r : root->getComponentsInChildren<MeshRenderer>())
        if (r->combined) combined.push_back(r);
    ASSERT_EQ(combined.size(), 2u);
    for (auto* c : combined) {
        EXPECT_EQ(c->mesh->vertexCount(), 2 * Mesh::primitive("cube")->vertexCount());
        EXPECT_EQ(c->mesh->submeshCount(), 1u);
        EXPECT_TRUE(c->material() == red || c->material() == blue);
    }
    // The red seats were at x = 0 and x = 4 under the root at z = 10.
    MeshRenderer* redBatch = combined[0]->material() == red ? combined[0] : combined[1];
    // Half a cube is added on each side: x runs from 0 - 0.5 to 4 + 0.5 and z from 10 - 0.5 to 10
    // + 0.5. Losing the root's offset, or applying it twice, would miss these corners.
    Bounds b = redBatch->worldBounds();
    expectVec(b.min(), {-0.5f, -0.5f, 9.5f});
    expectVec(b.max(), {4.5f, 0.5f, 10.5f});
    // Combining again finds nothing new.
    EXPECT_EQ(StaticBatching::combine(*root), 0u);
}
