#pragma once

#include "engine/core/Bounds.h"
#include "engine/render/PlanarShadow.h"

#include <glm/glm.hpp>

#include <vector>

namespace engine {

class Renderer;

// Where the key light's floor shadow can fall on screen. The stencilled shadow passes
// (and the clear of their stencil count) are scissored to it, so they touch the few
// pixels around the fencers' feet instead of the whole frame.
class ShadowScissor {
public:
    // A world box holding every vertex of `renderer` as it is drawn this frame. A skinned
    // mesh is bounded through its bones: each bone carries the bind-pose box of the
    // vertices it moves, and a vertex blended between bones stays within their boxes.
    // False when the mesh cannot be bounded (a vertex names a bone the renderer lacks).
    static bool casterBounds(const Renderer& renderer, Bounds& out);

    // The pixel rectangle (x, y, width, height, within `viewport`) that holds every box
    // flattened by every pass and seen through `viewProjection`; a little margin keeps the
    // rasteriser's rounding inside. Width or height 0 when nothing lands in the viewport.
    // False when a flattened point lies behind the eye: then no rectangle bounds it.
    static bool screenRect(const std::vector<Bounds>& boxes, const std::vector<PlanarShadow::Pass>& passes,
                           const glm::mat4& viewProjection, const glm::ivec4& viewport, glm::ivec4& out);
};

} // namespace engine
