#pragma once

#include <glm/glm.hpp>

namespace engine {

// An axis-aligned box in world space.
struct Bounds {
    glm::vec3 center{0.f};
    glm::vec3 extents{0.f}; // half the size

    glm::vec3 min() const { return center - extents; }
    glm::vec3 max() const { return center + extents; }
    glm::vec3 size() const { return extents * 2.f; }
    bool contains(const glm::vec3& p) const {
        glm::vec3 lo = min(), hi = max();
        return p.x >= lo.x && p.y >= lo.y && p.z >= lo.z && p.x <= hi.x && p.y <= hi.y && p.z <= hi.z;
    }
    // The point of the box closest to p (p itself when inside).
    glm::vec3 closestPoint(const glm::vec3& p) const { return glm::clamp(p, min(), max()); }
};

} // namespace engine
