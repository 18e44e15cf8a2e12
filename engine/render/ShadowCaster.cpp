/*
 * Gathers the renderers that cast shadows by searching down from each caster found in the world,
 * adding to the caller's list without clearing it.
 */
#include "engine/render/ShadowCaster.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Renderer.h"

namespace engine {

void ShadowCaster::collect(const World& world, std::vector<const Renderer*>& out) {
    for (ShadowCaster* c : world.findObjectsOfType<ShadowCaster>())
        for (const Renderer* r : c->gameObject().getComponentsInChildren<Renderer>())
            if (r->isActiveAndEnabled() && r->mesh) out.push_back(r);
}

} // namespace engine
