/*
 * Binds the component type names used in scene files to their classes in the shared
 * ComponentRegistry.
 */
#include "engine/render/RenderComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/ShadowCaster.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/resources/Resources.h"

namespace engine {

void registerRenderComponents() {
    auto& r = ComponentRegistry::instance();
    r.add<MeshRenderer>("MeshRenderer");
    r.add<SkinnedMeshRenderer>("SkinnedMeshRenderer");
    r.add<Camera>("Camera");
    r.add<Light>("Light");
    r.add<RenderSettings>("RenderSettings");
    r.add<ParticleSystem>("ParticleSystem");
    r.add<ShadowCaster>("ShadowCaster");
    // Skipped when no Resources exists yet; the RenderSystem constructor registers the same
    // loaders, so they are also set up when a system is created afterwards.
    if (Resources::hasCurrent()) registerRenderLoaders(Resources::current());
}

} // namespace engine
