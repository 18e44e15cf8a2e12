/*
 * Rotation, easing and two-segment limb helpers, each a pure computation on its arguments except
 * that solveTwoBone also moves the target it is given.
 */
#include "MathUtil.h"

#include <algorithm>
#include <cmath>

namespace assetgen {

glm::quat eulerDegrees(const glm::vec3& degrees) {
    const glm::vec3 r = glm::radians(degrees);
    const glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
    const glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
    const glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    return glm::normalize(qy * qx * qz);
}

// Input outside 0 to 1 is clamped, and the slope is zero at both ends. For s = 0.25 the result is
// 0.15625.
float smooth01(float s) {
    s = std::clamp(s, 0.0f, 1.0f);
    return s * s * (3.0f - 2.0f * s);
}

glm::quat boneRotation(const glm::vec3& direction, const glm::vec3& front) {
    const glm::vec3 y = -glm::normalize(direction);
    glm::vec3 z = front - glm::dot(front, y) * y;
    // The substitute axis is one that y is not close to, so the projection cannot vanish.
    if (glm::length(z) < 1e-5f) {
        // Front parallel to the bone: any perpendicular will do.
        z = std::fabs(y.y) < 0.9f ? glm::vec3(0, 1, 0) - y.y * y : glm::vec3(0, 0, 1) - y.z * y;
    }
    z = glm::normalize(z);
    const glm::vec3 x = glm::cross(y, z);
    return glm::normalize(glm::quat_cast(glm::mat3(x, y, z)));
}

glm::vec3 solveTwoBone(const glm::vec3& root, glm::vec3& target, float upper, float lower,
                       const glm::vec3& pole, bool& reached) {
    glm::vec3 toTarget = target - root;
    float d = glm::length(toTarget);
    const float maxReach = (upper + lower) * 0.9995f;
    const float minReach = std::fabs(upper - lower) + 1e-3f;
    // Only the far limit counts here: a target closer than minReach is pushed outwards but still
    // reported as reached.
    reached = d <= maxReach + 1e-4f;
    const glm::vec3 u = d > 1e-6f ? toTarget / d : glm::vec3(0, -1, 0);
    d = std::clamp(d, minReach, maxReach);
    target = root + u * d;
    glm::vec3 w = pole - glm::dot(pole, u) * u;
    if (glm::length(w) < 1e-5f) w = glm::vec3(0, 0, 1) - u.z * u;
    w = glm::normalize(w);
    // Law of cosines for the angle at the root. With both segments 0.5 and d = 0.8, cosA is 0.8
    // and sinA 0.6, so the joint lies 0.4 along u and 0.3 towards the pole.
    const float cosA = std::clamp((upper * upper + d * d - lower * lower) / (2.0f * upper * d), -1.0f, 1.0f);
    const float sinA = std::sqrt(std::max(0.0f, 1.0f - cosA * cosA));
    return root + upper * (cosA * u + sinA * w);
}

} // namespace assetgen
