#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// A sphere (scene field "radius") around center; scaled by the largest axis of the
// object's scale.
class SphereCollider : public Collider {
public:
    void declareFields(SceneFields& f) override;

    float radius() const { return radius_; }
    void setRadius(float radius);

protected:
    std::unique_ptr<btCollisionShape> makeShape(const glm::vec3& absScale) const override;

private:
    float radius_ = 0.5f;
};

} // namespace engine
