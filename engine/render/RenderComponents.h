#pragma once

namespace engine {

// Registers the render module's scene-file component types ("MeshRenderer",
// "SkinnedMeshRenderer", "Camera", "Light", "RenderSettings", "ParticleSystem") and, when
// a Resources exists, the texture and material loaders on it.
void registerRenderComponents();

} // namespace engine
