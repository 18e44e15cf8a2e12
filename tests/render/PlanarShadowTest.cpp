#include "engine/render/PlanarShadow.h"

#include <gtest/gtest.h>

#include <cmath>

using engine::PlanarShadow;

// Every point lands on the floor plane, straight along the light from where it was.
TEST(PlanarShadow, FlattensAlongTheLightOntoThePlane) {
    const glm::vec3 lights[] = {{0, -1, 0}, {-0.35f, -0.8f, 0.45f}, {0.6f, -0.3f, -0.2f}};
    const glm::vec3 points[] = {{0, 0, 0}, {1, 2, 3}, {-2, 0.5f, 1}, {0.3f, 1.8f, -0.4f}};
    for (const glm::vec3& l : lights)
        for (float plane : {0.f, 0.012f, -1.f}) {
            const glm::mat4 m = PlanarShadow::projection(l, plane);
            for (const glm::vec3& p : points) {
                const glm::vec3 q(m * glm::vec4(p, 1.f));
                EXPECT_NEAR(q.y, plane, 1e-5f);
                // q - p runs along the light: no part of it across the light.
                const glm::vec3 d = q - p, n = glm::normalize(l);
                EXPECT_NEAR(glm::length(d - n * glm::dot(d, n)), 0.f, 1e-4f);
            }
        }
}

TEST(PlanarShadow, PassesStackToTheStrengthAndGrazingLightCastsNone) {
    for (int n : {1, 2, 3}) {
        const auto passes = PlanarShadow::passes({-0.3f, -0.8f, 0.4f}, 0.f, 0.6f, 6.f, n);
        ASSERT_EQ(passes.size(), static_cast<std::size_t>(n));
        float light = 1.f;
        for (const auto& p : passes)
            light *= 1.f - p.alpha;
        EXPECT_NEAR(1.f - light, 0.6f, 1e-5f);
    }
    // The passes' lights differ (that is the soft rim); each still lands on the plane.
    const auto two = PlanarShadow::passes({-0.3f, -0.8f, 0.4f}, 0.f, 0.6f, 6.f, 2);
    EXPECT_NE(two[0].projection, two[1].projection);
    EXPECT_TRUE(PlanarShadow::passes({1, -0.05f, 0}, 0.f, 0.6f, 6.f, 2).empty());
    EXPECT_TRUE(PlanarShadow::passes({0, 1, 0}, 0.f, 0.6f, 6.f, 2).empty());
    EXPECT_EQ(PlanarShadow::projection({0, 1, 0}, 0.f), glm::mat4(1.f));
}
