#pragma once

#include <glm/glm.hpp>

#include <unordered_map>

namespace engine {

class GameObject;

// Corrections to how a skeleton is drawn, made after animation: `whole` moves every bone,
// and a bone's own entry (a world-space matrix in the space `whole` leads to) then bends it. Only the drawing
// changes: the bones' transforms, and the colliders and triggers that ride on them, stay exactly as the
// animation left them.
class PoseOffsets {
public:
    glm::mat4 whole{1.f};
    std::unordered_map<const GameObject*, glm::mat4> bones;

    // The world matrix `boneWorld` of `bone` as it is to be drawn.
    glm::mat4 apply(const GameObject* bone, const glm::mat4& boneWorld) const {
        auto it = bones.find(bone);
        return it == bones.end() ? whole * boneWorld : it->second * whole * boneWorld;
    }
    void clear() {
        whole = glm::mat4(1.f);
        bones.clear();
    }
};

} // namespace engine
