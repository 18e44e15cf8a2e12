#include "engine/physics/BoxCollider.h"

#include "engine/physics/BulletMath.h"

#include <algorithm>

namespace engine {

void BoxCollider::declareFields(SceneFields& f) {
    Collider::declareFields(f);
    glm::vec3 size = size_;
    f.add("size", size, glm::vec3(1.f));
    if (f.applying()) setSize(size);
}

void BoxCollider::setSize(const glm::vec3& size) {
    size_ = glm::abs(size);
    shapeChanged();
}

std::unique_ptr<btCollisionShape> BoxCollider::makeShape(const glm::vec3& absScale) const {
    glm::vec3 half = glm::max(size_ * absScale * 0.5f, glm::vec3(1e-6f));
    auto box = std::make_unique<btBoxShape>(toBt(half));
    // Bullet keeps its margin inside the box; thin boxes (a blade) need a thin margin.
    float smallest = std::min({half.x, half.y, half.z});
    box->setMargin(std::min(0.04f, smallest * 0.5f));
    return box;
}

} // namespace engine
