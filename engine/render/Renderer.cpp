/*
 * Fills a renderer's mesh and material list from scene data and answers questions about them at
 * draw time. configure() works through the keys in a fixed order: the material list first, then a
 * single material, then a colour. The last two both go through setMaterial(), so a colour wins
 * over a material for the first slot. Bad values are logged and loading goes on, and a key that is
 * absent leaves what was there before.
 */
#include "engine/render/Renderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"

namespace engine {

void Renderer::setMaterial(std::shared_ptr<Material> m) {
    if (materials.empty())
        materials.push_back(std::move(m));
    else
        materials.front() = std::move(m);
}

// A null entry counts as missing, so a gap falls through to the last material; with two materials,
// index 5 gives the second. The fallback is static because a reference to it is returned and must
// outlive the call.
const std::shared_ptr<Material>& Renderer::materialFor(std::size_t index) const {
    if (index < materials.size() && materials[index]) return materials[index];
    if (!materials.empty() && materials.back()) return materials.back();
    static const std::shared_ptr<Material> fallback = Material::defaultMaterial();
    return fallback;
}

// Each matrix column is a local axis in world space, and summing their absolute values times the
// extents gives the box that encloses the turned one. Extents (1, 2, 3) turned a quarter about z
// become (2, 1, 3). Without a mesh the box is a point.
Bounds Renderer::worldBounds() const {
    if (!mesh) return Bounds{transform().position(), glm::vec3(0.f)};
    const Bounds& b = mesh->bounds();
    const glm::mat4& m = transform().localToWorldMatrix();
    glm::vec3 centre(m * glm::vec4(b.center, 1.f));
    glm::vec3 ext(0.f);
    for (int i = 0; i < 3; ++i)
        ext += glm::abs(glm::vec3(m[i]) * b.extents[i]);
    return Bounds{centre, ext};
}

std::string Renderer::where() const {
    return "MeshRenderer";
}

namespace {

std::shared_ptr<Material> readMaterial(const nlohmann::json& j, const std::string& where, int index) {
    Resources& res = Resources::current();
    if (j.is_string()) {
        auto m = res.load<Material>(j.get<std::string>());
        if (!m) Log::error(where + ": material '" + j.get<std::string>() + "' not found");
        return m;
    }
    if (j.is_object())
        return Material::fromJson(j, "inline" + std::to_string(index), &res,
                                  where + " material " + std::to_string(index));
    Log::error(where + ": a material must be a resource name or an object");
    return nullptr;
}

} // namespace

void Renderer::declareFields(SceneFields& f) {
    using K = SceneFields::Kind;
    f.declare("mesh", K::String);    // a primitive shape or a mesh resource
    f.declare("materials", K::Json); // a list of materials (names or inline)
    f.declare("material", K::Json);  // one material (a name or inline)
    f.declare("color", K::Json);     // an inline material of this colour
    f.declare("shader", K::String);  // the inline material's shader
}

void Renderer::configure(const SceneData& data) {
    const auto& j = data.json();
    if (auto it = j.find("mesh"); it != j.end()) {
        if (!it->is_string()) {
            Log::error(where() + ": \"mesh\" must be a shape or resource name");
        } else {
            std::string name = it->get<std::string>();
            mesh =
                Mesh::isPrimitiveName(name) ? Mesh::primitive(name) : Resources::current().load<Mesh>(name);
            if (!mesh) Log::error(where() + ": mesh '" + name + "' not found");
        }
    }
    if (auto it = j.find("materials"); it != j.end()) {
        if (!it->is_array()) {
            Log::error(where() + ": \"materials\" must be a list");
        } else {
            materials.clear();
            int i = 0;
            // The index counts failed entries too, so an inline material's name carries its place
            // in the scene's list.
            for (const auto& mj : *it)
                if (auto m = readMaterial(mj, where(), i++)) materials.push_back(std::move(m));
        }
    }
    if (auto it = j.find("material"); it != j.end())
        if (auto m = readMaterial(*it, where(), 0)) setMaterial(std::move(m));
    if (auto it = j.find("color"); it != j.end()) {
        nlohmann::json inlineMaterial{{"color", *it}};
        if (auto sh = j.find("shader"); sh != j.end()) inlineMaterial["shader"] = *sh;
        auto m = Material::fromJson(inlineMaterial, "inline", nullptr, where());
        setMaterial(std::move(m));
    }
}

} // namespace engine
