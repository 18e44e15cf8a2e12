#pragma once

#include "engine/ui/UIWidget.h"

#include <memory>
#include <string>

namespace engine {

class Material;
class Texture;

// A widget showing a whole texture (or the part of it given by the UV rectangle, which
// may also scroll or repeat it). With a material, the material's main texture, offset
// and scale are used, so moving the material's texture offset scrolls the picture.
class UITexture : public UIWidget {
public:
    void declareFields(SceneFields& f) override;
    void awake() override;

    // The texture (loaded at first use from its resource name); nullptr when none.
    std::shared_ptr<Texture> texture() const;
    const std::string& textureName() const { return textureName_; }
    void setTexture(const std::string& resourceName);
    void setTexture(std::shared_ptr<Texture> texture);

    const std::shared_ptr<Material>& material() const { return material_; }
    void setMaterial(std::shared_ptr<Material> material) { material_ = std::move(material); }

    // x, y, width, height in texture coordinates (0..1, y from the top of the image).
    const glm::vec4& uvRect() const { return uvRect_; }
    void setUVRect(const glm::vec4& rect) { uvRect_ = rect; }
    // The rectangle actually drawn: the UV rectangle moved and scaled by the material.
    glm::vec4 drawnUVRect() const;

    // Sizes the widget to the texture's pixel size.
    void makePixelPerfect();

    // Loads "<name>.png" (or .jpg) from the resources, shared through the resource cache.
    static std::shared_ptr<Texture> loadTexture(const std::string& resourceName);

private:
    std::string textureName_;
    mutable std::shared_ptr<Texture> texture_;
    mutable bool tried_ = false;
    std::shared_ptr<Material> material_;
    std::string materialName_;
    glm::vec4 uvRect_{0.f, 0.f, 1.f, 1.f};
};

} // namespace engine
