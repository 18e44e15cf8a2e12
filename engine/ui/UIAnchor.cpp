/*
 * Shifts an object, and optionally resizes its widget, by the difference between the real virtual
 * screen and the reference one. update() gathers the present inputs and compares them with those
 * of the last layout; refresh() does the work only when they differ or no layout has succeeded
 * yet. What was already applied is remembered, so a layout adds just the difference and leaves
 * changes made by other code in place. The hierarchy lookups are cached under the world's
 * structure version.
 */
#include "engine/ui/UIAnchor.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UISpace.h"
#include "engine/ui/UIWidget.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// Changes smaller than this are ignored, so rounding noise does not move or resize anything.
constexpr float kEpsilon = 1e-4f;

bool differs(glm::vec2 a, glm::vec2 b) {
    return std::abs(a.x - b.x) > kEpsilon || std::abs(a.y - b.y) > kEpsilon;
}

// The nearest anchor above this object (not on it).
UIAnchor* anchorAbove(const Transform& t) {
    for (const Transform* p = t.parent(); p; p = p->parent())
        if (UIAnchor* a = p->gameObject().getComponent<UIAnchor>()) return a;
    return nullptr;
}
} // namespace

void UIAnchor::declareFields(SceneFields& f) {
    f.add("side", side_, Side::Center,
          {{"center", Side::Center},
           {"left", Side::Left},
           {"right", Side::Right},
           {"top", Side::Top},
           {"bottom", Side::Bottom},
           {"topLeft", Side::TopLeft},
           {"topRight", Side::TopRight},
           {"bottomLeft", Side::BottomLeft},
           {"bottomRight", Side::BottomRight}});
    f.add("fill", fill_, Fill::None,
          {{"none", Fill::None},
           {"width", Fill::Width},
           {"height", Fill::Height},
           {"both", Fill::Both},
           {"cover", Fill::Cover}});
    f.add("reference", reference_, glm::vec2(1280.f, 720.f));
}

void UIAnchor::configure(const SceneData&) {
    // One bad axis replaces both, since applyFill() divides by each of them.
    if (reference_.x <= 0.f || reference_.y <= 0.f) {
        Log::error("UIAnchor on '" + UISpace::pathOf(gameObject()) +
                   "': \"reference\" must be a positive size; using 1280×720");
        reference_ = glm::vec2(1280.f, 720.f);
    }
}

void UIAnchor::awake() {
    refresh();
}
void UIAnchor::onEnable() {
    refresh();
}
void UIAnchor::update() {
    Inputs now;
    // After a layout that was given up, laidOut_ is still false, so it is tried again on the next
    // update.
    if (!laidOut_ || !currentInputs(now) || !(now == laidOutFrom_)) refresh();
}

const UIAnchor::Links& UIAnchor::links() {
    const std::uint64_t structure = gameObject().world().structureVersion();
    // Zero is the value a fresh Links starts with, so it never counts as a cached result.
    if (links_.structure == structure && structure != 0) return links_;
    links_ = Links{};
    links_.structure = structure;
    links_.root = UISpace::rootOf(transform());
    links_.onRoot = links_.root && links_.root->transform().gameObject().getComponent<UIAnchor>() == this;
    links_.above = anchorAbove(transform());
    links_.aboveRoot = links_.above ? UISpace::rootOf(links_.above->transform()) : nullptr;
    links_.widget = gameObject().getComponent<UIWidget>();
    return links_;
}

// False when there is nothing to lay out against: no root above, or the anchor sits on the root
// itself. It also brings links_ up to date as a side effect.
bool UIAnchor::currentInputs(Inputs& out) {
    const Links& l = links();
    if (!l.root || l.onRoot) return false;
    out.virtualSize = l.root->virtualSize();
    out.shift = shiftUnder(l.root);
    // The object already travels with the anchor above it. If that one moved by +160 and this edge
    // by -160, this object must move by -320 relative to its parent.
    if (l.above) out.shift -= l.above->shiftUnder(l.aboveRoot);
    out.parentVersion = transform().parent() ? transform().parent()->version() : 0;
    out.rootVersion = l.root->transform().version();
    // The object's own scale matters only to the fill. Without one the version stays 0, so a tween
    // moving the object does not cause a new layout every frame.
    out.ownVersion = fill_ != Fill::None ? transform().version() : 0;
    return true;
}

void UIAnchor::setSide(Side side) {
    side_ = side;
    refresh();
}
void UIAnchor::setFill(Fill fill) {
    fill_ = fill;
    refresh();
}
void UIAnchor::setReference(const glm::vec2& reference) {
    if (reference.x > 0.f && reference.y > 0.f) reference_ = reference;
    refresh();
}

// The share of the screen's growth that each edge moves by. The origin is at the centre and y
// points up, so an edge moves by half the growth.
glm::vec2 UIAnchor::sideFactor() const {
    switch (side_) {
    case Side::Center:
        return {0.f, 0.f};
    case Side::Left:
        return {-0.5f, 0.f};
    case Side::Right:
        return {0.5f, 0.f};
    case Side::Top:
        return {0.f, 0.5f};
    case Side::Bottom:
        return {0.f, -0.5f};
    case Side::TopLeft:
        return {-0.5f, 0.5f};
    case Side::TopRight:
        return {0.5f, 0.5f};
    case Side::BottomLeft:
        return {-0.5f, -0.5f};
    case Side::BottomRight:
        return {0.5f, -0.5f};
    }
    return {0.f, 0.f};
}

glm::vec2 UIAnchor::edgeShift() const {
    return shiftUnder(UISpace::rootOf(transform()));
}

// On a 1600×720 screen with a 1280×720 reference the growth is (320, 0), so a top right anchor
// shifts by (160, 0) and a left one by (-160, 0).
glm::vec2 UIAnchor::shiftUnder(const UIRoot* root) const {
    if (!root) return glm::vec2(0.f);
    return (root->virtualSize() - reference_) * sideFactor();
}

void UIAnchor::refresh() {
    // Cleared first, so that each early return below leaves the layout marked as undone.
    laidOut_ = false;
    Inputs inputs;
    if (!currentInputs(inputs)) return;
    // Read directly because currentInputs() has just refreshed the links and made sure there is a
    // root.
    UIRoot* root = links_.root;
    const glm::vec2 shift = inputs.shift;
    // The shift is in virtual pixels; the object's position is in its parent's space.
    glm::vec2 local = shift;
    if (Transform* parent = transform().parent()) {
        glm::mat4 parentToVirtual = UISpace::toVirtual(*parent);
        // A parent scaled to nothing (a panel popping in from scale 0) has no inverse: wait
        // until it has a size.
        if (std::abs(glm::determinant(glm::mat2(parentToVirtual))) < kEpsilon * kEpsilon) return;
        // The w of 0 makes this a direction, so the parent's translation drops out. Under a parent
        // scaled by 0.5, a shift of 160 becomes 320 locally.
        local = glm::vec2(glm::inverse(parentToVirtual) * glm::vec4(shift, 0.f, 0.f));
    }
    if (differs(local, appliedShift_)) {
        glm::vec3 p = transform().localPosition();
        transform().setLocalPosition(p + glm::vec3(local - appliedShift_, 0.f));
        appliedShift_ = local;
    }
    if (fill_ != Fill::None && links_.widget) applyFill(*links_.widget, root->virtualSize());
    // Moving the object changed its own version: keep the one after the move.
    if (fill_ != Fill::None) inputs.ownVersion = transform().version();
    laidOutFrom_ = inputs;
    laidOut_ = true;
}

void UIAnchor::applyFill(UIWidget& widget, glm::vec2 virtualSize) {
    // Sizes are in the object's own space: undo the scale of the object and those above.
    glm::mat4 m = UISpace::toVirtual(transform());
    // The lengths of the first two columns are the scales along the object's own x and y axes,
    // whatever its rotation.
    glm::vec2 scale(glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])));
    if (scale.x < kEpsilon || scale.y < kEpsilon) return;

    if (fill_ == Fill::Cover) {
        // The larger ratio covers both axes: 1600×720 over 1280×720 gives max(1.25, 1) = 1.25.
        float want = std::max(virtualSize.x / reference_.x, virtualSize.y / reference_.y);
        if (std::abs(want - appliedCover_) > kEpsilon) {
            // Relative to the factor already applied: going from 1.25 back to 1 multiplies by 0.8,
            // which keeps a size set by other code in proportion.
            float k = want / appliedCover_;
            widget.setDimensions(widget.width() * k, widget.height() * k);
            appliedCover_ = want;
        }
        return;
    }
    // A screen 320 wider needs 640 more units of width on an object scaled by 0.5.
    glm::vec2 growth = (virtualSize - reference_) / scale;
    if (fill_ == Fill::Width) growth.y = 0.f;
    if (fill_ == Fill::Height) growth.x = 0.f;
    if (differs(growth, appliedGrowth_)) {
        // Going from Width to Height makes the x change negative, which takes back the width added
        // before.
        glm::vec2 change = growth - appliedGrowth_;
        widget.setDimensions(widget.width() + change.x, widget.height() + change.y);
        appliedGrowth_ = growth;
    }
}

} // namespace engine
