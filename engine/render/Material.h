#pragma once

#include "engine/render/Texture.h"

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <map>
#include <memory>
#include <string>

namespace engine {

class Resources;

// How a material is shaded.
enum class ShaderKind {
    Lit,         // soft directional light plus ambient
    Unlit,       // colour and texture as they are
    Additive,    // added onto what is behind (glows, sparks)
    Transparent, // unlit, blended by alpha
};

const char* shaderKindName(ShaderKind kind);
// "lit", "unlit", "additive", "transparent"; false for other names.
bool shaderKindFromName(const std::string& name, ShaderKind& out);

// Surface description shared by every renderer that holds it: a change made through one
// pointer is seen at once by all users. Loaded as "Materials/<name>" from a JSON file:
//   {"shader": "lit"|"unlit"|"additive"|"transparent", "color": [r,g,b,a],
//    "_TintColor": [r,g,b,a], "mainTexture": "Texture/..", "textureOffset": [u,v],
//    "textureScale": [u,v], "cull": true|false}
// The final surface colour is color x _TintColor x the main texture.
class Material {
public:
    Material() = default;
    explicit Material(std::string name, ShaderKind shader = ShaderKind::Lit);

    // Reads the JSON form; textures are loaded through resources when given. Unknown
    // shader names and malformed fields are logged with `where` and fall back to defaults.
    static std::shared_ptr<Material> fromJson(const nlohmann::json& json, const std::string& name,
                                              Resources* resources, const std::string& where);
    static std::shared_ptr<Material> loadFile(const std::filesystem::path& file, const std::string& name,
                                              Resources* resources);
    // The default grey lit material.
    static std::shared_ptr<Material> defaultMaterial();

    const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }

    ShaderKind shader = ShaderKind::Lit;
    glm::vec4 color{1.f};

    // Named colours: "_Color" is `color`; "_TintColor" multiplies it (white by default);
    // any other name is stored and read back.
    glm::vec4 getColor(const std::string& property) const;
    void setColor(const std::string& property, const glm::vec4& value);
    bool hasColor(const std::string& property) const;
    glm::vec4 tintColor() const { return getColor("_TintColor"); }

    const std::shared_ptr<Texture>& mainTexture() const { return mainTexture_; }
    void setMainTexture(std::shared_ptr<Texture> texture) { mainTexture_ = std::move(texture); }
    glm::vec2 mainTextureOffset() const { return offset_; }
    void setMainTextureOffset(const glm::vec2& offset) { offset_ = offset; }
    glm::vec2 mainTextureScale() const { return scale_; }
    void setMainTextureScale(const glm::vec2& scale) { scale_ = scale; }

    // Back faces are culled unless this is off (flat cards seen from both sides).
    bool cullBackFaces = true;
    // Draw order among transparent materials: higher later.
    int renderQueue = 0;

    bool isTransparent() const { return shader == ShaderKind::Additive || shader == ShaderKind::Transparent; }

private:
    std::string name_;
    std::map<std::string, glm::vec4> colors_;
    std::shared_ptr<Texture> mainTexture_;
    glm::vec2 offset_{0.f};
    glm::vec2 scale_{1.f};
};

} // namespace engine
