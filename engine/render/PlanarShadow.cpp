#include "engine/render/PlanarShadow.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// Below this the light grazes the floor and the shadow would stretch without end.
constexpr float kMinDownward = 0.2f;
} // namespace

bool PlanarShadow::castsShadow(const glm::vec3& lightDir) {
    const float len = glm::length(lightDir);
    return len > 1e-6f && -lightDir.y / len >= kMinDownward;
}

glm::mat4 PlanarShadow::projection(const glm::vec3& lightDir, float planeY) {
    if (!castsShadow(lightDir)) return glm::mat4(1.f);
    const glm::vec3 l = glm::normalize(lightDir);
    // p' = p - l * (p.y - planeY) / l.y: x and z slide along the light, y lands on the plane.
    glm::mat4 m(1.f);
    m[1][0] = -l.x / l.y;
    m[1][1] = 0.f;
    m[1][2] = -l.z / l.y;
    m[3][0] = l.x / l.y * planeY;
    m[3][1] = planeY;
    m[3][2] = l.z / l.y * planeY;
    return m;
}

std::vector<PlanarShadow::Pass> PlanarShadow::passes(const glm::vec3& lightDir, float planeY, float strength,
                                                     float softnessDegrees, int passCount) {
    std::vector<Pass> out;
    if (!castsShadow(lightDir)) return out;
    passCount = std::max(passCount, 1);
    strength = std::clamp(strength, 0.f, 1.f);
    // n stacked passes of opacity a leave (1 - a)^n of the floor's light: solve for `strength`.
    const float alpha = 1.f - std::pow(1.f - strength, 1.f / static_cast<float>(passCount));
    for (int i = 0; i < passCount; ++i) {
        const float t =
            passCount == 1 ? 0.f : static_cast<float>(i) / static_cast<float>(passCount - 1) - 0.5f;
        const glm::mat4 turn =
            glm::rotate(glm::mat4(1.f), glm::radians(softnessDegrees * t), glm::vec3(0, 1, 0));
        const glm::vec3 dir = glm::vec3(turn * glm::vec4(lightDir, 0.f));
        out.push_back(Pass{projection(dir, planeY), alpha});
    }
    return out;
}

} // namespace engine
