#pragma once

#include "engine/render/Texture.h"
#include "engine/render/UIVertex.h"

#include <glm/glm.hpp>

#include <memory>
#include <vector>

namespace engine {

// A run of textured quads drawn over the scene in one call, all with one texture:
// `vertices` holds 4 corners per quad, in order bottom-left, bottom-right, top-right,
// top-left (any order that walks around the quad works; UI quads are never culled).
// `clipRect` is x, y, width, height in window pixels from the bottom left; width or
// height <= 0 means no clipping. Alpha blended (straight alpha) unless `additive`.
//
// The UI toolkit hands batches to the renderer from inside its draw callback:
//   RenderSystem::current()->setUIDrawCallback([&] {
//       for (auto& b : batches) RenderSystem::current()->drawUIBatch(b);
//   });
// The callback runs each drawn frame after the scene and before the GUI labels; with the
// null backend it never runs and drawUIBatch does nothing.
struct UIBatch {
    std::shared_ptr<Texture> texture; // nullptr: plain white
    std::vector<UIVertex> vertices;
    glm::vec4 clipRect{0.f};
    bool additive = false;
    // No quad is shown smaller than the texels it covers: only the full-size image of a
    // mipmapped texture is read, so the smaller levels need not be looked at.
    bool fullSize = false;
};

} // namespace engine
