#pragma once

#include "engine/core/Component.h"

#include <glm/glm.hpp>

namespace engine {

class UIPanel;

// A scrolling list: the object carries a clipping panel (the view) and the content as
// its children. Dragging any collider in it moves the content along one axis (the clip
// region stays still on screen); on release the content springs back so that it covers
// the view, or sits at its start when it is smaller than the view.
class UIScrollView : public Component {
public:
    enum class Movement { Horizontal, Vertical };
    static constexpr float kSpringStrength = 13.f;

    void declareFields(SceneFields& f) override;
    void awake() override;
    void update() override;

    Movement movement() const { return movement_; }
    void setMovement(Movement m) { movement_ = m; }
    UIPanel* panel() const;

    // Union of the rectangles of the active widgets below, in the scroll view's local space
    // (xmin, ymin, xmax, ymax); zero size when there are none.
    glm::vec4 contentBounds() const;
    // The visible region in the same space.
    glm::vec4 viewBounds() const;
    // How far the content must move (along the movement axis) to lie within bounds.
    glm::vec2 constrainOffset() const;

    // Called by the UI system for a drag that started on a collider inside.
    void beginDrag();
    void drag(glm::vec2 screenDelta);
    void endDrag();
    bool isDragging() const { return dragging_; }
    bool isSpringing() const { return springing_; }

    // Content at its start (top for a vertical list, left for a horizontal one).
    void resetPosition();
    // Content at a point of its range: 0 is the start (left, top), 1 the end.
    void setDragAmount(float x, float y);
    // Moves the content by a local offset, keeping the clip region still.
    void moveRelative(glm::vec2 localDelta);

private:
    Movement movement_ = Movement::Vertical;
    bool dragging_ = false;
    bool springing_ = false;
};

} // namespace engine
