#pragma once

#include "engine/physics/RaycastHit.h"

#include <glm/glm.hpp>

namespace engine {

// Scene queries against the colliders of the running game.
class Physics {
public:
    static constexpr int kAllLayers = -1;

    // Casts a ray from origin along direction (need not be normalised) up to maxDistance
    // against the colliders whose object's layer is in layerMask (bit 1 << layer).
    // Triggers are hit too. Fills hit with the nearest collider and returns true; returns
    // false when nothing is hit, the direction is zero or no physics system runs.
    // Allocates nothing.
    static bool raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit,
                        float maxDistance, int layerMask = kAllLayers);
    static constexpr int layerBit(int layer) { return static_cast<int>(1u << static_cast<unsigned>(layer)); }
};

} // namespace engine
