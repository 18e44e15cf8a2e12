#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// A capsule around center: "radius", total "height" (caps included) and the axis it
// lies along, "direction" 0 = X, 1 = Y, 2 = Z.
class CapsuleCollider : public Collider {
public:
    void declareFields(SceneFields& f) override;

    float radius() const { return radius_; }
    void setRadius(float radius);
    float height() const { return height_; }
    void setHeight(float height);
    int direction() const { return direction_; }
    void setDirection(int direction);

protected:
    std::unique_ptr<btCollisionShape> makeShape(const glm::vec3& absScale) const override;

private:
    float radius_ = 0.5f;
    float height_ = 2.f;
    int direction_ = 1;
};

} // namespace engine
