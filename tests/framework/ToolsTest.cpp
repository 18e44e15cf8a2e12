/*
 * Compares Tools::BezierLine_2_Count with points worked out from the quadratic weights (1-t)²,
 * 2t(1-t) and t².
 */
#include "framework/Tools.h"

#include <gtest/gtest.h>

namespace {

TEST(Bezier, QuadraticCurveThroughItsEndsAndPulledByItsMiddle) {
    const glm::vec3 from(0, 0, 0), middle(2, 4, -2), to(4, 0, 8);
    struct Case {
        float t;
        glm::vec3 expected;
    };
    // At t = 0.25 the weights are 0.5625, 0.375 and 0.0625, which give the point (1, 1.5, -0.25).
    const Case cases[] = {
        {0.f, from},
        {1.f, to},
        {0.5f, 0.25f * from + 0.5f * middle + 0.25f * to},
        {0.25f, 0.5625f * from + 0.375f * middle + 0.0625f * to},
    };
    for (const Case& c : cases) {
        glm::vec3 p = Tools::BezierLine_2_Count(from, middle, to, c.t);
        EXPECT_NEAR(p.x, c.expected.x, 1e-5f) << c.t;
        EXPECT_NEAR(p.y, c.expected.y, 1e-5f) << c.t;
        EXPECT_NEAR(p.z, c.expected.z, 1e-5f) << c.t;
    }
}

} // namespace
