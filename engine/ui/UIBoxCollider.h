#pragma once

#include "engine/core/Component.h"

#include <glm/glm.hpp>

namespace engine {

// The area of an object that reacts to the pointer, in the object's local virtual
// pixels: a box of "size" around "center", or the widget's own rectangle when no size is
// given. Disabled colliders do not react (nor do keyboard presses of their object).
class UIBoxCollider : public Component {
public:
    void declareFields(SceneFields& f) override;
    void configure(const SceneData& data) override;

    bool autoSize() const { return autoSize_; }
    // Size and centre in use (from the widget on this object when sized automatically).
    glm::vec2 size() const;
    glm::vec2 center() const;
    void setSize(const glm::vec2& size);
    void setCenter(const glm::vec2& center) { center_ = center; }

    // Whether a point in the object's local space lies in the box.
    bool containsLocal(glm::vec2 localPoint) const;
    // Whether a screen point hits this collider: inside the window, inside the box and
    // inside the clip regions of the panels above.
    bool hitTest(glm::vec2 screenPixel) const;

    // Ordering among colliders: panel depth, then widget depth (the widget on this
    // object, else the deepest widget below it).
    int panelDepth() const;
    int widgetDepth() const;

private:
    glm::vec2 size_{0.f};
    glm::vec2 center_{0.f};
    bool autoSize_ = true;
};

} // namespace engine
