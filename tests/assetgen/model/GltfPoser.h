// Test-side forward kinematics: samples a glTF animation (linear keys) and walks the node
// hierarchy to get every node's model-space transform.
#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <tiny_gltf.h>

class GltfPoser {
public:
    explicit GltfPoser(const tinygltf::Model& model);

    int node(const std::string& name) const; // -1 when missing
    const tinygltf::Animation* animation(const std::string& name) const;
    float length(const tinygltf::Animation& anim) const; // last key time

    // Model-space matrices of all nodes, posed by `anim` at `seconds` (rest pose for null).
    std::vector<glm::mat4> pose(const tinygltf::Animation* anim, float seconds) const;
    static glm::vec3 position(const glm::mat4& m) { return glm::vec3(m[3]); }

    template <class T> std::vector<T> read(int accessor, int components) const;

private:
    const tinygltf::Model& model_;
    std::vector<int> parent_;
};
