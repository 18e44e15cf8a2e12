/*
 * Checks that LocalMatrix::compose gives the same bits as composeByProducts for a position,
 * rotation and scale. The first part of the test crosses hand-picked awkward values with fixed
 * rotations, and the second runs 200000 seeded random poses. Both go through expectSameBits, which
 * prints the inputs when the matrices differ.
 */
#include "engine/core/LocalMatrix.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

using engine::LocalMatrix;

namespace {

// The written-out matrix must carry the products' very bits (signed zeros, NaNs and all):
// a seeded bout is replayed bit for bit.
void expectSameBits(const glm::vec3& p, const glm::quat& q, const glm::vec3& s) {
    const glm::mat4 fast = LocalMatrix::compose(p, q, s);
    const glm::mat4 products = LocalMatrix::composeByProducts(p, q, s);
    // Bytes are compared because == would hold 0 and -0 equal and would hold a NaN unequal to
    // itself.
    if (std::memcmp(&fast, &products, sizeof fast) == 0) return;
    ADD_FAILURE() << "p (" << p.x << ", " << p.y << ", " << p.z << ") q (" << q.w << ", " << q.x << ", "
                  << q.y << ", " << q.z << ") s (" << s.x << ", " << s.y << ", " << s.z << ")";
}

} // namespace

TEST(LocalMatrix, GivesTheBitsOfTheThreeProducts) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float tiny = std::numeric_limits<float>::denorm_min();
    // Values where signed zeros, underflow and non-finite inputs could tell the two apart.
    const std::vector<float> special = {0.f,     -0.f, 1.f,   -1.f,  0.5f, -2.5f, 1e-30f,
                                        -1e-30f, tiny, -tiny, 1e30f, inf,  -inf,  nan};
    // Components are given as w, x, y, z, so the first entry is the identity and the second its
    // negation, which is the same rotation with other signs.
    const std::vector<glm::quat> rotations = {{1.f, 0.f, 0.f, 0.f},
                                              {-1.f, 0.f, 0.f, 0.f},
                                              {1.f, -0.f, -0.f, -0.f},
                                              {0.f, 1.f, 0.f, 0.f},
                                              {0.f, 0.f, -1.f, 0.f},
                                              glm::normalize(glm::quat(0.9f, 0.1f, -0.3f, 0.2f)),
                                              glm::angleAxis(1.2f, glm::vec3(0.f, 1.f, 0.f)),
                                              glm::angleAxis(-0.4f, glm::vec3(1.f, 0.f, 0.f)),
                                              {0.7071068f, 0.f, 0.f, -0.7071068f},
                                              {nan, 0.f, 0.f, 0.f},
                                              {inf, 0.f, 0.f, 0.f}};
    // 14 values by 14 values by 11 rotations, with three checks each, makes 6468 comparisons. The
    // three checks move the special values between position and scale.
    for (float a : special)
        for (float b : special)
            for (const glm::quat& q : rotations) {
                expectSameBits({a, b, 0.25f}, q, {1.f, 1.f, 1.f});
                expectSameBits({0.25f, -1.f, a}, q, {b, 1.f, 2.f});
                expectSameBits({a, -0.f, b}, q, {1.f, a, b});
            }

    // Posed bones: arbitrary rotations, positions and scales, with some exact zeros.
    std::mt19937 rng(17);
    // The fixed seed above makes a failing pose come up again on the next run of the same build.
    std::uniform_real_distribution<float> any(-3.f, 3.f);
    std::uniform_int_distribution<int> pick(0, 9);
    // About one value in ten is an exact zero, split evenly between 0 and -0; a continuous range
    // would hardly ever give one.
    auto value = [&] { return pick(rng) == 0 ? (pick(rng) < 5 ? 0.f : -0.f) : any(rng); };
    for (int i = 0; i < 200000; ++i) {
        glm::quat q(value(), value(), value(), value());
        // Roughly two in ten rotations stay unnormalized, and one of zero length is left as it is.
        if (pick(rng) > 1 && glm::dot(q, q) > 0.f) q = glm::normalize(q);
        const glm::vec3 s = pick(rng) < 7 ? glm::vec3(1.f) : glm::vec3(value(), value(), value());
        expectSameBits({value(), value(), value()}, q, s);
    }
}
