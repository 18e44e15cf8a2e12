#pragma once

#include "engine/core/Object.h"
#include "engine/render/PoseOffsets.h"
#include "engine/render/Renderer.h"

#include <glm/glm.hpp>

#include <memory>
#include <vector>

namespace engine {

class GameObject;

// A mesh deformed by a skeleton ("SkinnedMeshRenderer"): each vertex follows up to four
// bones (Mesh::joints / Mesh::weights index into `bones`). The GL backend skins on the GPU
// with up to kMaxBones bones; the headless backend draws nothing.
class SkinnedMeshRenderer : public Renderer {
public:
    static constexpr std::size_t kMaxBones = 64;

    std::vector<Ref<GameObject>> bones;
    // One per bone: from the mesh's bind space into the bone's space.
    std::vector<glm::mat4> inverseBindMatrices;
    // Optional: the skeleton's root (bounds follow it); the renderer's object otherwise.
    Ref<GameObject> rootBone;
    // Optional corrections of the drawn pose (shared by the renderers of one skeleton).
    std::shared_ptr<const PoseOffsets> poseOffsets;

    // The matrix of each bone (at most kMaxBones) taking a bind-pose vertex in this
    // renderer's local space to its posed place in the same space:
    //   inverse(renderer world) x bone world x inverse bind,
    // with the bone's world matrix corrected by `poseOffsets` when there are any.
    // A destroyed or missing bone contributes the identity.
    void computeJointMatrices(std::vector<glm::mat4>& out) const;

    // Posed positions on the CPU (for tools and tests; drawing skins on the GPU).
    std::vector<glm::vec3> skinnedPositions() const;
};

} // namespace engine
