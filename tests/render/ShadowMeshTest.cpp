#include "engine/render/ShadowMesh.h"
#include "engine/render/Mesh.h"

#include <gtest/gtest.h>

#include <cmath>

using engine::ShadowMesh;

namespace {

// Twice the signed area of a triangle seen from above (the floor shadow's view).
float turnFromAbove(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c) {
    return (b.x - a.x) * (c.z - a.z) - (b.z - a.z) * (c.x - a.x);
}

bool coversFromAbove(const std::vector<glm::vec3>& p, const std::vector<std::uint32_t>& idx, float facing,
                     float x, float z) {
    const glm::vec3 q(x, 0.f, z);
    for (std::size_t t = 0; t + 2 < idx.size(); t += 3) {
        const glm::vec3 &a = p[idx[t]], &b = p[idx[t + 1]], &c = p[idx[t + 2]];
        if (turnFromAbove(a, b, c) * facing <= 0.f) continue; // turned from the light: left out
        const float s0 = turnFromAbove(a, b, q) * facing, s1 = turnFromAbove(b, c, q) * facing,
                    s2 = turnFromAbove(c, a, q) * facing;
        if (s0 >= 0.f && s1 >= 0.f && s2 >= 0.f) return true;
    }
    return false;
}

} // namespace

// A fine sphere lit from straight above, drawn as the floor shadow draws it (only the faces
// turned to the light): the coarse outline has a fraction of the triangles, no holes, and
// reaches no further than a cell beyond the sphere's own.
TEST(ShadowMesh, KeepsTheOutlineWithFarFewerTriangles) {
    auto sphere = engine::Mesh::createSphere(0.5f, 96, 64);
    const float cell = 0.05f; // the sphere's own edges are about 0.033 long
    const auto coarse = ShadowMesh::simplify(sphere->positions, sphere->indices, cell);
    ASSERT_EQ(coarse.size() % 3, 0u);
    EXPECT_LT(coarse.size(), sphere->indices.size() / 2);
    for (std::uint32_t i : coarse)
        ASSERT_LT(i, sphere->positions.size());

    // The way the sphere's own faces turn towards a light above them.
    float facing = 0.f;
    for (std::size_t t = 0; t + 2 < sphere->indices.size(); t += 3) {
        const glm::vec3 &a = sphere->positions[sphere->indices[t]],
                        &b = sphere->positions[sphere->indices[t + 1]],
                        &c = sphere->positions[sphere->indices[t + 2]];
        if (a.y + b.y + c.y > 0.f) facing += turnFromAbove(a, b, c);
    }
    ASSERT_NE(facing, 0.f);
    facing = facing > 0.f ? 1.f : -1.f;

    const float reach = 0.5f + 2.f * cell;
    for (int i = 0; i <= 40; ++i)
        for (int j = 0; j <= 40; ++j) {
            const float x = -0.6f + 1.2f * static_cast<float>(i) / 40.f,
                        z = -0.6f + 1.2f * static_cast<float>(j) / 40.f;
            const float r = std::sqrt(x * x + z * z);
            if (r < 0.5f - 2.f * cell) {
                EXPECT_TRUE(coversFromAbove(sphere->positions, coarse, facing, x, z)) << x << ", " << z;
            } else if (r > reach) {
                EXPECT_FALSE(coversFromAbove(sphere->positions, coarse, facing, x, z)) << x << ", " << z;
            }
        }
}

// Small cases: the first vertex met in a cell stands for it, what collapses goes, windings stay, a triangle
// merged onto a kept one in the same turn goes, bad indices go, and no cell merges nothing.
TEST(ShadowMesh, MergesCollapsesAndDropsWhatItMust) {
    // 0 and 1 share the cell [0, 1); 2, 3 and 4 lie in cells of their own.
    const std::vector<glm::vec3> p = {
        {0.1f, 0, 0.1f}, {0.4f, 0, 0.3f}, {3.5f, 0, 0.5f}, {0.5f, 0, 3.5f}, {3.5f, 0, 3.5f}};
    struct Case {
        const char* what;
        std::vector<std::uint32_t> in;
        float cell;
        std::vector<std::uint32_t> out;
    };
    const Case cases[] = {
        {"a triangle of three cells stays as it turns", {1, 2, 3}, 1.f, {1, 2, 3}},
        {"the other turn stays too", {1, 3, 2}, 1.f, {1, 3, 2}},
        {"two corners in one cell: collapsed", {0, 1, 2}, 1.f, {}},
        {"merged onto a kept triangle in the same turn", {0, 2, 3, 3, 1, 2}, 1.f, {0, 2, 3}},
        {"merged onto a kept triangle in the other turn", {0, 2, 3, 1, 3, 2}, 1.f, {0, 2, 3, 0, 3, 2}},
        {"an index past the vertices", {0, 2, 9, 2, 4, 3}, 1.f, {2, 4, 3}},
        {"no cell: nothing merges", {0, 1, 2, 0, 2, 7}, 0.f, {0, 1, 2}},
        {"a trailing part of a triangle", {2, 4, 3, 0, 1}, 1.f, {2, 4, 3}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ShadowMesh::simplify(p, c.in, c.cell), c.out) << c.what;
    // The cell follows the scale a mesh is drawn at; a degenerate scale merges nothing.
    EXPECT_FLOAT_EQ(ShadowMesh::cellFor(2.f), ShadowMesh::kCellSize / 2.f);
    EXPECT_EQ(ShadowMesh::cellFor(0.f), 0.f);
    EXPECT_EQ(ShadowMesh::cellFor(INFINITY), 0.f);
}
