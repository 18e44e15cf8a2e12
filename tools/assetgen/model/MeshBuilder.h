// Skinned low-poly geometry from lofted rings: each ring is an ellipse around a centre,
// with the bone weights its vertices take. Limbs, torso, mask, shoes and blades are lofts.
#pragma once

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

namespace assetgen {

struct Vertex {
    glm::vec3 position{0.0f};
    glm::vec3 normal{0, 1, 0};
    glm::vec2 uv{0.0f};
    std::array<std::uint16_t, 4> joints{0, 0, 0, 0};
    std::array<float, 4> weights{1, 0, 0, 0};
};

struct Primitive {
    int material = 0;
    std::vector<Vertex> vertices;
    std::vector<std::uint16_t> indices;
};

struct Ring {
    glm::vec3 center{0.0f};
    float side = 0.05f;                         // half-width across the part
    float depth = 0.05f;                        // half-depth along the part's front direction
    std::vector<std::pair<int, float>> weights; // (bone index, weight)
};

struct UvRect {
    glm::vec2 min{0, 0};
    glm::vec2 max{1, 1};
};

class MeshBuilder {
public:
    // Appends a loft through the rings. `front` is the direction the part's front faces
    // (u = 0.5 of the UV rect lies there); v runs from min.y at the first ring to max.y at the
    // last (min.y may exceed max.y to run the image upwards).
    static void loft(Primitive& prim, const std::vector<Ring>& rings, int sides, const glm::vec3& front,
                     const UvRect& uv, bool capStart, bool capEnd);

private:
    static void setWeights(Vertex& v, const std::vector<std::pair<int, float>>& weights);
};

} // namespace assetgen
