#pragma once

#include "engine/core/Bounds.h"
#include "engine/render/GpuResource.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// One index range of a mesh, drawn with one material.
struct SubMesh {
    std::uint32_t indexStart = 0;
    std::uint32_t indexCount = 0;
};

// Triangle geometry shared by renderers: positions, normals, one UV set (v = 0 at the
// BOTTOM row of the texture image, v = 1 at its top; glTF's v runs the other way, so a
// glTF loader stores 1 - v), optional skin
// data (four joints and weights per vertex), 32-bit indices split into submeshes, and the
// local bounds. Call `markChanged()` after editing the arrays so the GL copy follows;
// `recalculateBounds()` refreshes the bounds.
class Mesh {
public:
    Mesh() = default;
    explicit Mesh(std::string meshName) : name(std::move(meshName)) {}
    ~Mesh();
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;

    std::string name;
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;
    std::vector<glm::vec2> uv0;
    std::vector<glm::uvec4> joints; // empty unless skinned
    std::vector<glm::vec4> weights; // empty unless skinned
    std::vector<std::uint32_t> indices;
    std::vector<SubMesh> submeshes; // empty: one submesh over all indices

    std::size_t vertexCount() const { return positions.size(); }
    bool isSkinned() const {
        return !joints.empty() && joints.size() == positions.size() && weights.size() == positions.size();
    }
    std::size_t submeshCount() const { return submeshes.empty() ? 1 : submeshes.size(); }
    SubMesh submesh(std::size_t index) const;

    const Bounds& bounds() const { return bounds_; }
    void recalculateBounds();
    // Smooth normals from the triangles (area weighted).
    void recalculateNormals();
    // Fills missing normals/UVs, drops indices that point past the vertices and clamps the
    // submesh ranges, so a malformed model cannot make the renderer read out of range.
    // Returns false when something had to be repaired.
    bool validate();
    void markChanged() { ++version_; }
    std::uint64_t version() const { return version_; }

    // Appends another mesh transformed by `matrix` (normals by its inverse transpose) as
    // one more submesh; skin data is dropped. Used by static batching.
    void append(const Mesh& other, const glm::mat4& matrix);

    // Built-in shapes, all centred on the origin with a size of 1 unit unless noted:
    // "cube" (1x1x1), "sphere" (diameter 1), "cylinder" (diameter 1, height 2),
    // "capsule" (diameter 1, height 2), "plane" (10x10 on XZ, facing +Y), "quad" (1x1 on
    // XY, facing -Z, towards a camera looking along +Z). Shared: the same name gives the
    // same mesh. nullptr for an unknown name.
    static std::shared_ptr<Mesh> primitive(const std::string& name);
    static bool isPrimitiveName(const std::string& name);
    static std::shared_ptr<Mesh> createCube(float size = 1.f);
    static std::shared_ptr<Mesh> createSphere(float radius = 0.5f, int segments = 24, int rings = 16);
    static std::shared_ptr<Mesh> createCylinder(float radius = 0.5f, float height = 2.f, int segments = 24);
    static std::shared_ptr<Mesh> createCapsule(float radius = 0.5f, float height = 2.f, int segments = 24,
                                               int rings = 8);
    static std::shared_ptr<Mesh> createPlane(float size = 10.f, int divisions = 10);
    static std::shared_ptr<Mesh> createQuad(float size = 1.f);

    // Backend bookkeeping (vertex array, vertex buffer, index buffer; the vertex array and
    // index buffer of the coarse floor shadow, and the indices it has, when it has one).
    mutable GpuHandle gpuVao, gpuVbo, gpuIbo, gpuShadowVao, gpuShadowIbo;
    mutable std::uint32_t gpuShadowIndexCount = 0;

private:
    Bounds bounds_;
    std::uint64_t version_ = 1;
};

} // namespace engine
