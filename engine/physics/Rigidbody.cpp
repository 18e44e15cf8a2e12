/*
 * Ties a body's life to the physics system: enabling registers it, disabling or destroying removes
 * it, and both enable and disable make colliders look up their body again.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/physics/PhysicsSystem.h"

namespace engine {

namespace {
std::uint64_t g_bodyCounter = 0;
}

Rigidbody::Rigidbody() : creationIndex_(++g_bodyCounter) {}

Rigidbody::~Rigidbody() {
    if (system_) system_->removeRigidbody(this);
}

void Rigidbody::declareFields(SceneFields& f) {
    f.add("isKinematic", kinematic_, false);
    f.add("useGravity", useGravity, false);
    f.add("velocity", velocity_, glm::vec3(0.f));
}

void Rigidbody::onEnable() {
    // A position from before the pause must not count as movement.
    hasStepStart_ = false;
    if (PhysicsSystem* s = PhysicsSystem::current()) s->addRigidbody(this);
    PhysicsSystem::rigidbodiesChanged();
}

void Rigidbody::onDisable() {
    if (system_) system_->removeRigidbody(this);
    PhysicsSystem::rigidbodiesChanged();
}

} // namespace engine
