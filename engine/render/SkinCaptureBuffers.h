#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

// Buffers that hold skinned meshes' world positions, written by the GPU (transform
// feedback) once a frame, so that the floor-shadow passes draw the posed fencers without
// skinning them again. One slot per skinned caster drawn in the frame; slots are reused
// from frame to frame and grow to the largest mesh they held. Needs a current context.
class SkinCaptureBuffers {
public:
    SkinCaptureBuffers() = default;
    ~SkinCaptureBuffers();
    SkinCaptureBuffers(const SkinCaptureBuffers&) = delete;
    SkinCaptureBuffers& operator=(const SkinCaptureBuffers&) = delete;

    // With the capturing program current and the mesh's own vertex array bound, writes its
    // `vertexCount` skinned positions into slot `slot`. Returns a vertex array that reads
    // them (position only) with the mesh's index buffer `indexBuffer`; 0 for no vertices.
    std::uint32_t capture(std::size_t slot, std::size_t vertexCount, std::uint32_t indexBuffer);
    // Frees every slot (the context is about to go).
    void release();

private:
    struct Slot {
        std::uint32_t vao = 0, buffer = 0;
        std::size_t capacity = 0; // in vertices
    };
    std::vector<Slot> slots_;
};

} // namespace engine
