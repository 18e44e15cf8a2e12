#pragma once

#include "engine/core/Component.h"

#include <glm/glm.hpp>

#include <cstdint>

namespace engine {

class PhysicsSystem;

// A body that the physics step moves by its velocity (unless kinematic). Collisions never
// push it; the colliders on its object and below it belong to it, and the physics system
// keeps two bodies' solid colliders from passing through each other by stopping the one
// that moves into the other.
class Rigidbody : public Component {
public:
    static constexpr glm::vec3 kGravity{0.f, -9.81f, 0.f};

    Rigidbody();
    ~Rigidbody() override;

    // Whether gravity accelerates the body (off by default: fencers stay on the piste).
    bool useGravity = false;

    void declareFields(SceneFields& f) override;
    void onEnable() override;
    void onDisable() override;

    bool isKinematic() const { return kinematic_; }
    void setKinematic(bool kinematic) { kinematic_ = kinematic; }
    glm::vec3 velocity() const { return velocity_; }
    void setVelocity(const glm::vec3& v) { velocity_ = v; }

    std::uint64_t creationIndex() const { return creationIndex_; }

private:
    friend class PhysicsSystem;

    bool kinematic_ = false;
    glm::vec3 velocity_{0.f};
    // The body's world position at the end of the last physics step.
    glm::vec3 stepStart_{0.f};
    bool hasStepStart_ = false;
    PhysicsSystem* system_ = nullptr;
    std::uint64_t creationIndex_ = 0;
};

} // namespace engine
