/*
 * Gathers the submeshes of eligible renderers under a root by material, bakes each into the root's
 * local space, then creates one child object per material to draw the result. The flags set on
 * sources and results make a later call pass over both, so only renderers added since are merged.
 */
#include "engine/render/StaticBatching.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"

#include <map>

namespace engine {

std::size_t StaticBatching::combine(GameObject& root) {
    struct Group {
        std::shared_ptr<Material> material;
        std::shared_ptr<Mesh> mesh;
        std::vector<MeshRenderer*> sources;
    };
    std::vector<Group> groups;
    // Maps a material to its index in groups, which stays valid when the vector grows; a pointer
    // to the element would not.
    std::map<const Material*, std::size_t> byMaterial;
    const glm::mat4 toRoot = root.transform().worldToLocalMatrix();

    for (MeshRenderer* r : root.getComponentsInChildren<MeshRenderer>(false)) {
        if (!r->enabled() || r->batched || r->combined || !r->mesh || r->mesh->indices.empty()) continue;
        const Mesh& src = *r->mesh;
        const glm::mat4 m = toRoot * r->transform().localToWorldMatrix();
        for (std::size_t s = 0; s < src.submeshCount(); ++s) {
            const auto& mat = r->materialFor(s);
            auto [it, added] = byMaterial.try_emplace(mat.get(), groups.size());
            if (added) {
                groups.push_back(
                    Group{mat, std::make_shared<Mesh>("Combined Mesh (" + mat->name() + ")"), {}});
            }
            Group& g = groups[it->second];
            // One submesh of the source as its own little mesh.
            SubMesh range = src.submesh(s);
            // The indices still count from the start of the source's vertex arrays, so every
            // vertex is copied even if this submesh uses only a few.
            Mesh part;
            part.positions = src.positions;
            part.normals = src.normals;
            part.uv0 = src.uv0;
            part.indices.assign(src.indices.begin() + range.indexStart,
                                src.indices.begin() + range.indexStart + range.indexCount);
            g.mesh->append(part, m);
            // A renderer's submeshes come one after another, so checking the last entry is enough
            // to list it once per group.
            if (g.sources.empty() || g.sources.back() != r) g.sources.push_back(r);
        }
    }

    std::size_t made = 0;
    for (auto& g : groups) {
        // Keep each combined mesh as a single submesh: one draw call.
        g.mesh->submeshes.clear();
        g.mesh->recalculateBounds();
        g.mesh->markChanged();
        GameObject* obj = root.world().createObject(g.mesh->name, &root.transform());
        obj->setStatic(true);
        obj->setLayer(g.sources.front()->gameObject().layer());
        auto* mr = obj->addComponent<MeshRenderer>();
        mr->mesh = g.mesh;
        mr->materials = {g.material};
        mr->combined = true;
        for (MeshRenderer* r : g.sources) {
            r->batched = true;
            r->gameObject().setStatic(true);
        }
        ++made;
    }
    return made;
}

} // namespace engine
