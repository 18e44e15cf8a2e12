// Skinned geometry from lofted rings: each ring is an ellipse around a centre, with the bone
// weights its vertices take. Limbs, torso, mask, gloves, shoes and blades are lofts; a few key
// rings are refined into a smooth tube (blending the weights across joints) and may end in a
// rounded dome.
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

    // Inserts rings between the key rings along a Catmull-Rom path through their centres and
    // sizes, at most `spacing` apart; the weights blend linearly, so a joint whose key rings
    // differ in weights gets a gradual falloff instead of a crease.
    static std::vector<Ring> refine(const std::vector<Ring>& keys, float spacing);
    // Closes an end with a dome of `height` along the tube's axis (a few shrinking rings); the
    // flat cap the loft puts on the last ring is then only a small disc.
    static std::vector<Ring> rounded(std::vector<Ring> rings, bool atStart, bool atEnd, float height = -1);
    // refine + rounded (domes of `domeHeight`, or as high as the end is narrow) + loft with
    // caps on the rounded ends.
    static void tube(Primitive& prim, const std::vector<Ring>& keys, int sides, const glm::vec3& front,
                     const UvRect& uv, bool roundStart, bool roundEnd, float spacing = 0.03f,
                     float domeHeight = -1);

private:
    static void setWeights(Vertex& v, const std::vector<std::pair<int, float>>& weights);
};

} // namespace assetgen
