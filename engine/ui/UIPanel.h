#pragma once

#include "engine/core/Component.h"

#include <glm/glm.hpp>

namespace engine {

// A group of widgets drawn together: panels are drawn in depth order, their widgets in
// theirs. A panel's alpha fades everything under it; with "rect" clipping only the part
// of its widgets inside the clip rectangle is drawn and reacts to the pointer.
class UIPanel : public Component {
public:
    enum class Clipping { None, Rect };

    void declareFields(SceneFields& f) override;
    void configure(const SceneData& data) override;

    int depth() const { return depth_; }
    void setDepth(int depth) { depth_ = depth; }
    float alpha() const { return alpha_; }
    void setAlpha(float alpha);
    // Own alpha times the alpha of the widgets and panels above.
    float finalAlpha() const;

    Clipping clipping() const { return clipping_; }
    void setClipping(Clipping c) { clipping_ = c; }
    // Centre x, y and size w, h in the panel's local virtual pixels.
    const glm::vec4& clipRect() const { return clipRect_; }
    void setClipRect(const glm::vec4& rect) { clipRect_ = rect; }
    // Moves the clip region with scrolled content (scroll views keep it still on screen).
    const glm::vec2& clipOffset() const { return clipOffset_; }
    void setClipOffset(const glm::vec2& offset) { clipOffset_ = offset; }
    // The clip region in local space as (xmin, ymin, xmax, ymax).
    glm::vec4 clipBounds() const;
    // Whether a point in the panel's local space is inside the clip region (always true
    // without clipping).
    bool clipContains(glm::vec2 localPoint) const;

    // The panel a widget on this object belongs to: the nearest panel on it or above.
    static UIPanel* find(const GameObject& object);
    // Alpha inherited from the nearest widget or panel strictly above the object.
    static float alphaAbove(const GameObject& object);

private:
    int depth_ = 0;
    float alpha_ = 1.f;
    Clipping clipping_ = Clipping::None;
    glm::vec4 clipRect_{0.f, 0.f, 0.f, 0.f};
    glm::vec2 clipOffset_{0.f};
};

} // namespace engine
