#include "engine/physics/SphereCollider.h"

#include "engine/physics/BulletMath.h"

#include <algorithm>
#include <cmath>

namespace engine {

void SphereCollider::configure(const SceneData& data) {
    Collider::configure(data);
    setRadius(data.getFloat("radius", radius_));
}

void SphereCollider::setRadius(float radius) {
    radius_ = std::abs(radius);
    shapeChanged();
}

std::unique_ptr<btCollisionShape> SphereCollider::makeShape(const glm::vec3& absScale) const {
    float s = std::max({absScale.x, absScale.y, absScale.z});
    return std::make_unique<btSphereShape>(std::max(radius_ * s, 1e-6f));
}

} // namespace engine
