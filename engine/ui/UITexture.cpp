/*
 * Decides which picture a widget shows and which part of it is drawn. At awake the material is
 * loaded by name and the widget may take its size from the picture. Later calls to texture()
 * prefer the material's main texture and otherwise load the named one on first request, keeping
 * the result until setTexture replaces it.
 */
#include "engine/ui/UITexture.h"

#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture.h"
#include "engine/resources/Resources.h"
#include "engine/ui/UISpace.h"

namespace engine {

void UITexture::declareFields(SceneFields& f) {
    UIWidget::declareFields(f);
    f.add("texture", textureName_, std::string());
    f.add("material", materialName_, std::string());
    f.add("uvRect", uvRect_, glm::vec4(0.f, 0.f, 1.f, 1.f));
}

void UITexture::awake() {
    if (!materialName_.empty()) {
        Resources& res = Resources::current();
        registerRenderLoaders(res);
        // Both spellings work: "Glow" becomes "Materials/Glow", while "Materials/Glow" is used as
        // it is.
        std::string name =
            materialName_.rfind("Materials/", 0) == 0 ? materialName_ : "Materials/" + materialName_;
        material_ = res.load<Material>(name);
        if (!material_)
            Log::error("UITexture '" + UISpace::pathOf(gameObject()) + "': material '" + materialName_ +
                       "' not found under " + res.root().string());
    }
    // Must follow the material load, because the size may come from the material's main texture.
    if (!sizeGiven() && (!textureName_.empty() || material_)) makePixelPerfect();
}

std::shared_ptr<Texture> UITexture::loadTexture(const std::string& resourceName) {
    Resources& res = Resources::current();
    registerRenderLoaders(res);
    auto tex = res.load<Texture>(resourceName);
    if (!tex)
        Log::error("texture '" + resourceName + "' not found or unreadable under " + res.root().string());
    return tex;
}

std::shared_ptr<Texture> UITexture::texture() const {
    if (material_ && material_->mainTexture()) return material_->mainTexture();
    if (!texture_ && !tried_ && !textureName_.empty()) {
        // Set before loading, so a texture that fails to load is tried and logged once, not at
        // every call.
        tried_ = true;
        texture_ = loadTexture(textureName_);
    }
    return texture_;
}

void UITexture::setTexture(const std::string& resourceName) {
    textureName_ = resourceName;
    texture_.reset();
    tried_ = false;
}

void UITexture::setTexture(std::shared_ptr<Texture> texture) {
    texture_ = std::move(texture);
    textureName_ = texture_ ? texture_->name() : std::string();
    // Counts as loaded already, so texture() does not look the name up in the resources.
    tried_ = true;
}

glm::vec4 UITexture::drawnUVRect() const {
    if (!material_) return uvRect_;
    // The full rectangle (0, 0, 1, 1) with scale (2, 1) and offset (0.25, 0) gives (0.25, 0, 2,
    // 1); the offset moves only the corner, not the size.
    glm::vec2 scale = material_->mainTextureScale();
    glm::vec2 offset = material_->mainTextureOffset();
    return glm::vec4(uvRect_.x * scale.x + offset.x, uvRect_.y * scale.y + offset.y, uvRect_.z * scale.x,
                     uvRect_.w * scale.y);
}

void UITexture::makePixelPerfect() {
    if (auto t = texture())
        setDimensions(static_cast<float>(t->width()) * uvRect_.z,
                      static_cast<float>(t->height()) * uvRect_.w);
}

} // namespace engine
