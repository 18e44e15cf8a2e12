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

void Rigidbody::configure(const SceneData& data) {
    kinematic_ = data.getBool("isKinematic", kinematic_);
    useGravity = data.getBool("useGravity", useGravity);
    velocity_ = data.getVec3("velocity", velocity_);
}

void Rigidbody::onEnable() {
    hasStepStart_ = false;
    if (PhysicsSystem* s = PhysicsSystem::current()) s->addRigidbody(this);
    PhysicsSystem::rigidbodiesChanged();
}

void Rigidbody::onDisable() {
    if (system_) system_->removeRigidbody(this);
    PhysicsSystem::rigidbodiesChanged();
}

} // namespace engine
