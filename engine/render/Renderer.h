#pragma once

#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

#include <memory>
#include <vector>

namespace engine {

// What MeshRenderer and SkinnedMeshRenderer share: a mesh and one material per submesh
// (the last material serves submeshes beyond the list). Materials are held by pointer, so
// editing one edits it for every renderer that holds it.
class Renderer : public Component {
public:
    std::shared_ptr<Mesh> mesh;
    std::vector<std::shared_ptr<Material>> materials;

    // The first material (nullptr when none).
    std::shared_ptr<Material> material() const { return materials.empty() ? nullptr : materials.front(); }
    // Replaces the first material (adds one when there is none).
    void setMaterial(std::shared_ptr<Material> m);
    // The material drawn with submesh `index`: its own, else the last one, else the default.
    const std::shared_ptr<Material>& materialFor(std::size_t index) const;

    // World-space box around the mesh (its local bounds under this object's transform).
    Bounds worldBounds() const;

    // Reads "mesh" (built-in shape or resource name), "materials" (resource names or inline
    // material objects), "material" (one of either) and "color" (tints an inline default).
    void declareFields(SceneFields& f) override;
    void configure(const SceneData& data) override;

protected:
    std::string where() const;
};

} // namespace engine
