#pragma once

#include "engine/core/Component.h"

#include <glm/glm.hpp>

#include <array>

namespace engine {

class UIPanel;

// A rectangle of the interface: pivot (0..1 within the rectangle, (0.5, 0.5) is the
// centre), size in virtual pixels, drawing depth within its panel, colour and alpha
// (the colour's alpha). Its place comes from the object's transform, local positions
// in virtual pixels. Sprites, labels and textures are widgets.
class UIWidget : public Component {
public:
    void declareFields(SceneFields& f) override;
    void configure(const SceneData& data) override;

    const glm::vec2& pivot() const { return pivot_; }
    void setPivot(const glm::vec2& pivot) { pivot_ = pivot; }
    float width() const { return width_; }
    float height() const { return height_; }
    void setWidth(float w);
    void setHeight(float h);
    void setDimensions(float w, float h);
    int depth() const { return depth_; }
    void setDepth(int depth) { depth_ = depth; }

    const glm::vec4& color() const { return color_; }
    void setColor(const glm::vec4& color) { color_ = color; }
    float alpha() const { return color_.a; }
    void setAlpha(float alpha);
    // Alpha times the alpha of the panels and widgets above.
    float finalAlpha() const;
    // Colour with the final alpha.
    glm::vec4 finalColor() const;

    // The rectangle in the object's local space: (xmin, ymin, xmax, ymax).
    glm::vec4 localBounds() const;
    // Corners in the root's virtual space: bottom left, top left, top right, bottom right.
    std::array<glm::vec2, 4> virtualCorners() const;
    // Axis-aligned bounds in screen pixels: (xmin, ymin, xmax, ymax).
    glm::vec4 screenBounds() const;

    UIPanel* panel() const;
    // Active, enabled and not fully transparent.
    bool isVisible() const;

protected:
    // Whether the layout gave the size (else subclasses may size themselves).
    bool sizeGiven() const { return sizeGiven_; }

private:
    glm::vec2 pivot_{0.5f, 0.5f};
    float width_ = 100.f;
    float height_ = 100.f;
    int depth_ = 0;
    glm::vec4 color_{1.f};
    bool sizeGiven_ = false;
};

} // namespace engine
