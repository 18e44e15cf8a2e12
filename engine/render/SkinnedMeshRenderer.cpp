/*
 * Computes bone matrices and, on the CPU, blends each vertex by them. Both work in the renderer's
 * local space, and skinnedPositions() takes its matrices from computeJointMatrices(), so the bone
 * limit and pose corrections apply there too.
 */
#include "engine/render/SkinnedMeshRenderer.h"

#include "engine/core/GameObject.h"

#include <algorithm>

namespace engine {

void SkinnedMeshRenderer::computeJointMatrices(std::vector<glm::mat4>& out) const {
    const std::size_t n = std::min(bones.size(), kMaxBones);
    out.resize(n);
    const glm::mat4 toLocal = transform().worldToLocalMatrix();
    for (std::size_t i = 0; i < n; ++i) {
        GameObject* bone = bones[i].get();
        if (!bone) {
            out[i] = glm::mat4(1.f);
            continue;
        }
        // A bone without an inverse bind matrix gets the identity, so the two lists may differ in
        // length.
        const glm::mat4 ibm = i < inverseBindMatrices.size() ? inverseBindMatrices[i] : glm::mat4(1.f);
        const glm::mat4& world = bone->transform().localToWorldMatrix();
        out[i] = toLocal * (poseOffsets ? poseOffsets->apply(bone, world) : world) * ibm;
    }
}

std::vector<glm::vec3> SkinnedMeshRenderer::skinnedPositions() const {
    std::vector<glm::vec3> out;
    if (!mesh) return out;
    out = mesh->positions;
    if (!mesh->isSkinned()) return out;
    std::vector<glm::mat4> joints;
    computeJointMatrices(joints);
    for (std::size_t v = 0; v < out.size(); ++v) {
        glm::vec4 p(mesh->positions[v], 1.f);
        glm::vec4 acc(0.f);
        float total = 0.f;
        for (int k = 0; k < 4; ++k) {
            float w = mesh->weights[v][k];
            std::uint32_t j = mesh->joints[v][k];
            if (w <= 0.f || j >= joints.size()) continue;
            acc += w * (joints[j] * p);
            total += w;
        }
        // Dividing by the weights used makes up for skipped ones: with 0.5 and 0.3 kept, the sum
        // is divided by 0.8.
        if (total > 0.f) out[v] = glm::vec3(acc) / total;
    }
    return out;
}

} // namespace engine
