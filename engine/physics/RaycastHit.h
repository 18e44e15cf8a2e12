#pragma once

#include <glm/glm.hpp>

namespace engine {

class Collider;

// What a ray cast hit: the collider, the world point and surface normal, and the
// distance from the ray's origin.
struct RaycastHit {
    Collider* collider = nullptr;
    glm::vec3 point{0.f};
    glm::vec3 normal{0.f};
    float distance = 0.f;
};

} // namespace engine
