/*
 * Supplies the sphere shape for the base collider and tells it when the radius changes.
 */
#include "engine/physics/SphereCollider.h"

#include "engine/physics/BulletMath.h"

#include <algorithm>
#include <cmath>

namespace engine {

void SphereCollider::declareFields(SceneFields& f) {
    Collider::declareFields(f);
    float radius = radius_;
    f.add("radius", radius, 0.5f);
    if (f.applying()) setRadius(radius);
}

void SphereCollider::setRadius(float radius) {
    radius_ = std::abs(radius);
    shapeChanged();
}

std::unique_ptr<btCollisionShape> SphereCollider::makeShape(const glm::vec3& absScale) const {
    float s = std::max({absScale.x, absScale.y, absScale.z});
    // The floor keeps a zero radius or scale from giving a sphere of no size.
    return std::make_unique<btSphereShape>(std::max(radius_ * s, 1e-6f));
}

} // namespace engine
