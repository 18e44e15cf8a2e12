/*
 * Adds the three collider shapes and the rigid body to the component registry under fixed names;
 * scene files refer to these strings, so renaming one breaks existing scenes.
 */
#include "engine/physics/PhysicsComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace engine {

void registerPhysicsComponents() {
    auto& registry = ComponentRegistry::instance();
    registry.add<BoxCollider>("BoxCollider");
    registry.add<SphereCollider>("SphereCollider");
    registry.add<CapsuleCollider>("CapsuleCollider");
    registry.add<Rigidbody>("Rigidbody");
}

} // namespace engine
