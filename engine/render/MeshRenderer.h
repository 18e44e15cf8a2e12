#pragma once

#include "engine/render/Renderer.h"

namespace engine {

// Draws a mesh with its materials at this object's transform ("MeshRenderer").
class MeshRenderer : public Renderer {
public:
    // Set by static batching: the geometry now lives in a combined mesh, so this one is
    // no longer drawn on its own.
    bool batched = false;
    // This renderer draws a combined mesh made by static batching.
    bool combined = false;
};

} // namespace engine
