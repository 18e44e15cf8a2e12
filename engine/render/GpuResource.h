#pragma once

#include <cstdint>
#include <vector>

namespace engine {

// GL objects owned by CPU-side assets (textures, meshes). The asset keeps the object name
// together with the id of the GL context that made it; when the asset dies the name is
// queued here and the GL backend deletes it on its next frame, in its own context.
struct GpuHandle {
    std::uint32_t name = 0;
    std::uint32_t context = 0; // 0: none
    std::uint64_t version = 0; // asset version the GL copy holds
};

class GpuReleaseQueue {
public:
    enum class Kind { Texture, Buffer, VertexArray };
    struct Entry {
        Kind kind;
        std::uint32_t name;
        std::uint32_t context;
    };
    static void push(Kind kind, const GpuHandle& handle) {
        if (handle.name != 0 && handle.context != 0) entries().push_back({kind, handle.name, handle.context});
    }
    static std::vector<Entry>& entries() {
        // Never destroyed: assets held in static caches release into it at exit.
        static auto* e = new std::vector<Entry>();
        return *e;
    }
};

} // namespace engine
