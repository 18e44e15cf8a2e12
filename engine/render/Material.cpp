/*
 * Builds materials from JSON and stores their named colours. loadFile() reads and parses a file
 * and hands the object to fromJson(), which starts from a default material and overwrites only
 * what the JSON supplies. Problems inside the object are logged and leave a usable material, while
 * an unreadable or unparsable file gives nullptr. "_Color" lives in the public color member and
 * the other named colours in a map, so getColor(), setColor() and hasColor() each treat it
 * separately.
 */
#include "engine/render/Material.h"

#include "engine/core/JsonText.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"

#include <fstream>
#include <sstream>

namespace engine {

namespace {

// Needs at least n numbers and ignores further ones. Elements are written as they are read, so
// after a failure out may be partly filled and must not be used.
bool readVec(const nlohmann::json& j, int n, float* out) {
    if (!j.is_array() || static_cast<int>(j.size()) < n) return false;
    for (int i = 0; i < n; ++i) {
        if (!j[static_cast<std::size_t>(i)].is_number()) return false;
        out[i] = j[static_cast<std::size_t>(i)].get<float>();
    }
    return true;
}

// A colour from [r,g,b] or [r,g,b,a]; alpha defaults to 1.
bool readColor(const nlohmann::json& j, glm::vec4& out) {
    // Reading into a local array keeps out untouched on failure, so a malformed colour leaves the
    // material's earlier one in place.
    float v[4] = {0, 0, 0, 1};
    if (!j.is_array() || (j.size() != 3 && j.size() != 4)) return false;
    if (!readVec(j, static_cast<int>(j.size()), v)) return false;
    out = glm::vec4(v[0], v[1], v[2], v[3]);
    return true;
}

} // namespace

const char* shaderKindName(ShaderKind kind) {
    switch (kind) {
    case ShaderKind::Lit:
        return "lit";
    case ShaderKind::Unlit:
        return "unlit";
    case ShaderKind::Additive:
        return "additive";
    case ShaderKind::Transparent:
        return "transparent";
    }
    return "lit";
}

// Compares with shaderKindName(), so each spelling is kept in one place; a new kind must also join
// this list. On failure out is unchanged, which leaves fromJson() with the default Lit.
bool shaderKindFromName(const std::string& name, ShaderKind& out) {
    for (ShaderKind k : {ShaderKind::Lit, ShaderKind::Unlit, ShaderKind::Additive, ShaderKind::Transparent})
        if (name == shaderKindName(k)) {
            out = k;
            return true;
        }
    return false;
}

Material::Material(std::string name, ShaderKind shaderKind) : shader(shaderKind), name_(std::move(name)) {}

glm::vec4 Material::getColor(const std::string& property) const {
    if (property == "_Color") return color;
    if (auto it = colors_.find(property); it != colors_.end()) return it->second;
    // The tint is a multiplier, so an unset one has to be white to change nothing. Other unset
    // names give transparent black, which a stored colour could equal too; hasColor() tells the
    // two apart.
    if (property == "_TintColor") return glm::vec4(1.f);
    return glm::vec4(0.f);
}

void Material::setColor(const std::string& property, const glm::vec4& value) {
    if (property == "_Color")
        color = value;
    else
        colors_[property] = value;
}

bool Material::hasColor(const std::string& property) const {
    return property == "_Color" || colors_.count(property) != 0;
}

std::shared_ptr<Material> Material::fromJson(const nlohmann::json& json, const std::string& name,
                                             Resources* resources, const std::string& where) {
    auto m = std::make_shared<Material>(name);
    if (!json.is_object()) {
        Log::error(where + ": a material must be a JSON object");
        return m;
    }
    if (auto it = json.find("shader"); it != json.end()) {
        if (!it->is_string() || !shaderKindFromName(it->get<std::string>(), m->shader))
            Log::error(where + ": unknown shader " + it->dump() + " (lit, unlit, additive, transparent)");
    }
    // Both spellings set the same member; when both are present, "_Color" is read last and wins.
    for (const char* key : {"color", "_Color"})
        if (auto it = json.find(key); it != json.end() && !readColor(*it, m->color))
            Log::error(where + ": \"" + key + "\" must be [r,g,b] or [r,g,b,a]");
    // Any other key with a leading underscore is taken as a named colour, so a number or string
    // under such a key is logged as an error.
    for (auto& [key, value] : json.items()) {
        if (key.size() > 1 && key[0] == '_' && key != "_Color") {
            glm::vec4 c;
            if (readColor(value, c))
                m->setColor(key, c);
            else
                Log::error(where + ": \"" + key + "\" must be [r,g,b] or [r,g,b,a]");
        }
    }
    if (auto it = json.find("mainTexture"); it != json.end()) {
        if (!it->is_string()) {
            Log::error(where + ": \"mainTexture\" must be a resource name");
        } else if (resources) {
            // A texture that is not found leaves the material without one, and the rest of the
            // fields are still read.
            auto tex = resources->load<Texture>(it->get<std::string>());
            if (!tex) Log::error(where + ": texture '" + it->get<std::string>() + "' not found");
            m->setMainTexture(tex);
        }
    }
    float v[2];
    if (auto it = json.find("textureOffset"); it != json.end()) {
        if (readVec(*it, 2, v))
            m->setMainTextureOffset({v[0], v[1]});
        else
            Log::error(where + ": \"textureOffset\" must be [u,v]");
    }
    if (auto it = json.find("textureScale"); it != json.end()) {
        if (readVec(*it, 2, v))
            m->setMainTextureScale({v[0], v[1]});
        else
            Log::error(where + ": \"textureScale\" must be [u,v]");
    }
    if (auto it = json.find("cull"); it != json.end() && it->is_boolean()) m->cullBackFaces = it->get<bool>();
    if (auto it = json.find("renderQueue"); it != json.end() && it->is_number_integer())
        m->renderQueue = it->get<int>();
    return m;
}

std::shared_ptr<Material> Material::loadFile(const std::filesystem::path& file, const std::string& name,
                                             Resources* resources) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        Log::error("material '" + name + "': cannot open " + file.string());
        return nullptr;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    std::string error;
    auto json = JsonText::parse(ss.str(), error);
    // Non-objects are turned away here with nullptr, before fromJson() could answer them with a
    // default material.
    if (json.is_discarded() || !json.is_object()) {
        Log::error("material '" + name + "': " + file.string() + " is not a valid JSON object" +
                   (error.empty() ? std::string() : " (" + error + ")"));
        return nullptr;
    }
    return fromJson(json, name, resources, file.string());
}

std::shared_ptr<Material> Material::defaultMaterial() {
    // Built on the first call and then shared, so changing the returned material changes it for
    // every holder.
    static std::shared_ptr<Material> m = [] {
        auto d = std::make_shared<Material>("Default", ShaderKind::Lit);
        d->color = glm::vec4(0.8f, 0.8f, 0.8f, 1.f);
        return d;
    }();
    return m;
}

} // namespace engine
