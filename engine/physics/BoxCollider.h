#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// A box of the given size (scene field "size": [x, y, z]) around center.
class BoxCollider : public Collider {
public:
    void declareFields(SceneFields& f) override;

    const glm::vec3& size() const { return size_; }
    void setSize(const glm::vec3& size);

protected:
    std::unique_ptr<btCollisionShape> makeShape(const glm::vec3& absScale) const override;

private:
    glm::vec3 size_{1.f};
};

} // namespace engine
