#pragma once

#include "engine/core/Component.h"

#include <vector>

namespace engine {

class Renderer;
class World;

// Marks an object whose renderers (its own and its descendants') cast the scene's planar
// shadow ("ShadowCaster", no fields). Only marked objects cast: the fencers, not the arena.
class ShadowCaster : public Component {
public:
    // The enabled renderers with a mesh under every enabled caster on an active object.
    static void collect(const World& world, std::vector<const Renderer*>& out);
};

} // namespace engine
