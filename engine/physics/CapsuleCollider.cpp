/*
 * Builds a Bullet capsule from a radius, a total height and an axis. The setters store a valid
 * value and mark the shape as changed; makeShape() then works out the scaled capsule when the base
 * class next syncs.
 */
#include "engine/physics/CapsuleCollider.h"

#include "engine/core/Log.h"
#include "engine/physics/BulletMath.h"

#include <algorithm>
#include <cmath>

namespace engine {

void CapsuleCollider::declareFields(SceneFields& f) {
    Collider::declareFields(f);
    float radius = radius_, height = height_;
    int direction = direction_;
    f.add("radius", radius, 0.5f);
    f.add("height", height, 2.f);
    f.add("direction", direction, 1); // 0 X, 1 Y, 2 Z
    if (!f.applying()) return;
    setRadius(radius);
    setHeight(height);
    setDirection(direction);
}

void CapsuleCollider::setRadius(float radius) {
    // A negative size is taken as its absolute value.
    radius_ = std::abs(radius);
    shapeChanged();
}

void CapsuleCollider::setHeight(float height) {
    height_ = std::abs(height);
    shapeChanged();
}

void CapsuleCollider::setDirection(int direction) {
    // Rejected values leave the old axis in place, because makeShape() indexes the scale with it.
    if (direction < 0 || direction > 2) {
        Log::error("CapsuleCollider: direction must be 0 (X), 1 (Y) or 2 (Z), not " +
                   std::to_string(direction) + "; keeping " + std::to_string(direction_));
        return;
    }
    direction_ = direction;
    shapeChanged();
}

std::unique_ptr<btCollisionShape> CapsuleCollider::makeShape(const glm::vec3& absScale) const {
    float along = absScale[direction_];
    // The caps stay round, so the larger of the two cross-axis scales sets the radius.
    float across = std::max(absScale[(direction_ + 1) % 3], absScale[(direction_ + 2) % 3]);
    float r = std::max(radius_ * across, 1e-6f);
    // The height counts both caps; a capsule shorter than its diameter is a sphere.
    float between = std::max(height_ * along - 2.f * r, 0.f);
    // Bullet wants the length between the cap centres: radius 0.5 and height 2 at scale 1 give r =
    // 0.5 and between = 1.
    switch (direction_) {
    case 0:
        return std::make_unique<btCapsuleShapeX>(r, between);
    case 2:
        return std::make_unique<btCapsuleShapeZ>(r, between);
    default:
        return std::make_unique<btCapsuleShape>(r, between);
    }
}

} // namespace engine
