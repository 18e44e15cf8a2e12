/*
 * Looks up nodes and clips of a loaded glTF model by name, copies accessor data out of its buffers
 * and computes where the nodes stand at a given moment of a clip. `pose` ties these together: it
 * starts from the rest transforms, replaces the rotations and translations that the clip animates
 * with values obtained through `read`, and multiplies the results down the node tree. The parent
 * table built in the constructor drives that last step.
 */
#include "GltfPoser.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <stdexcept>

#include <glm/gtc/matrix_transform.hpp>

GltfPoser::GltfPoser(const tinygltf::Model& model) : model_(model), parent_(model.nodes.size(), -1) {
    for (std::size_t i = 0; i < model.nodes.size(); ++i) {
        for (int c : model.nodes[i].children)
            parent_[static_cast<std::size_t>(c)] = static_cast<int>(i);
    }
}

int GltfPoser::node(const std::string& name) const {
    for (std::size_t i = 0; i < model_.nodes.size(); ++i) {
        if (model_.nodes[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

const tinygltf::Animation* GltfPoser::animation(const std::string& name) const {
    for (const auto& a : model_.animations) {
        if (a.name == name) return &a;
    }
    return nullptr;
}

// Copies the accessor as one block. Its elements must be tightly packed and T must match the
// stored component type; `components` is 3 for a vec3 and 16 for a matrix.
template <class T> std::vector<T> GltfPoser::read(int accessor, int components) const {
    const tinygltf::Accessor& a = model_.accessors.at(static_cast<std::size_t>(accessor));
    const tinygltf::BufferView& v = model_.bufferViews.at(static_cast<std::size_t>(a.bufferView));
    const tinygltf::Buffer& b = model_.buffers.at(static_cast<std::size_t>(v.buffer));
    const std::size_t count = a.count * static_cast<std::size_t>(components);
    const std::size_t offset = v.byteOffset + a.byteOffset;
    // Checked before the copy, so a bad accessor throws instead of reading past the buffer.
    if (offset + count * sizeof(T) > b.data.size()) throw std::out_of_range("accessor outside its buffer");
    std::vector<T> out(count);
    std::memcpy(out.data(), b.data.data() + offset, count * sizeof(T));
    return out;
}
// The template body is in this source file, so other files can link just the types instantiated
// here.
template std::vector<float> GltfPoser::read<float>(int, int) const;
template std::vector<std::uint16_t> GltfPoser::read<std::uint16_t>(int, int) const;

float GltfPoser::length(const tinygltf::Animation& anim) const {
    float last = 0;
    for (const auto& s : anim.samplers) {
        const std::vector<float> t = read<float>(s.input, 1);
        // Samplers may end at different times; the latest key sets the clip length.
        last = std::max(last, t.back());
    }
    return last;
}

std::vector<glm::mat4> GltfPoser::pose(const tinygltf::Animation* anim, float seconds) const {
    const std::size_t n = model_.nodes.size();
    std::vector<glm::vec3> t(n), s(n, glm::vec3(1.0f));
    std::vector<glm::quat> r(n, glm::quat(1, 0, 0, 0));
    for (std::size_t i = 0; i < n; ++i) {
        const auto& nd = model_.nodes[i];
        if (nd.translation.size() == 3)
            t[i] = glm::vec3(nd.translation[0], nd.translation[1], nd.translation[2]);
        if (nd.rotation.size() == 4)
            r[i] = glm::quat(float(nd.rotation[3]), float(nd.rotation[0]), float(nd.rotation[1]),
                             float(nd.rotation[2]));
        if (nd.scale.size() == 3) s[i] = glm::vec3(nd.scale[0], nd.scale[1], nd.scale[2]);
    }
    if (anim != nullptr) {
        for (const auto& ch : anim->channels) {
            const auto& smp = anim->samplers.at(static_cast<std::size_t>(ch.sampler));
            const std::vector<float> in = read<float>(smp.input, 1);
            const int comps = ch.target_path == "rotation" ? 4 : 3;
            const std::vector<float> out = read<float>(smp.output, comps);
            std::size_t k = 0;
            // Finds the last key at or before `seconds`. With keys at 0, 0.5 and 1 and a time of
            // 0.6, k is 1, k1 is 2 and u is 0.1 / 0.5 = 0.2.
            while (k + 1 < in.size() && in[k + 1] <= seconds)
                ++k;
            const std::size_t k1 = std::min(k + 1, in.size() - 1);
            // From the last key on k1 equals k, and u = 0 avoids dividing by zero; before the
            // first key the clamp holds the first value.
            const float u = k1 == k ? 0.0f : std::clamp((seconds - in[k]) / (in[k1] - in[k]), 0.0f, 1.0f);
            const std::size_t node = static_cast<std::size_t>(ch.target_node);
            if (ch.target_path == "rotation") {
                const glm::quat a(out[k * 4 + 3], out[k * 4], out[k * 4 + 1], out[k * 4 + 2]);
                const glm::quat b(out[k1 * 4 + 3], out[k1 * 4], out[k1 * 4 + 1], out[k1 * 4 + 2]);
                r[node] = glm::slerp(a, b, u);
            } else if (ch.target_path == "translation") {
                t[node] = glm::mix(glm::vec3(out[k * 3], out[k * 3 + 1], out[k * 3 + 2]),
                                   glm::vec3(out[k1 * 3], out[k1 * 3 + 1], out[k1 * 3 + 2]), u);
            }
        }
    }
    std::vector<glm::mat4> world(n, glm::mat4(1.0f));
    std::vector<bool> done(n, false);
    // A node may be listed before its parent, so the parent is solved first; `done` keeps shared
    // ancestors from being computed again.
    std::function<void(std::size_t)> solve = [&](std::size_t i) {
        if (done[i]) return;
        glm::mat4 local =
            glm::translate(glm::mat4(1.0f), t[i]) * glm::mat4_cast(r[i]) * glm::scale(glm::mat4(1.0f), s[i]);
        if (parent_[i] >= 0) {
            solve(static_cast<std::size_t>(parent_[i]));
            local = world[static_cast<std::size_t>(parent_[i])] * local;
        }
        world[i] = local;
        done[i] = true;
    };
    for (std::size_t i = 0; i < n; ++i)
        solve(i);
    return world;
}
