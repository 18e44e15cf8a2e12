/*
 * Forwards a ray cast to whichever physics system is current; with none running it reports a miss
 * and leaves hit unwritten.
 */
#include "engine/physics/Physics.h"

#include "engine/physics/PhysicsSystem.h"

namespace engine {

bool Physics::raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit, float maxDistance,
                      int layerMask) {
    PhysicsSystem* system = PhysicsSystem::current();
    if (!system) return false;
    return system->raycast(origin, direction, hit, maxDistance, layerMask);
}

} // namespace engine
