/*
 * Decides whether a screen point touches an interface object and supplies the depths for ordering
 * it among others. The box is either set explicitly or taken afresh from the widget on the same
 * object at each query, so it follows the widget's size. A hit must lie in the window, in the box,
 * and in each clipping panel from the object upwards.
 */
#include "engine/ui/UIBoxCollider.h"

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UISpace.h"
#include "engine/ui/UIWidget.h"

#include <algorithm>
#include <climits>

namespace engine {

void UIBoxCollider::declareFields(SceneFields& f) {
    // Without a "size" the box follows the widget on the same object.
    f.add("size", size_, glm::vec2(0.f));
    f.add("center", center_, glm::vec2(0.f));
}

void UIBoxCollider::configure(const SceneData& data) {
    if (data.has("size")) {
        // The presence of the key decides, not its value: an explicit zero size also stops the box
        // from following the widget.
        autoSize_ = false;
        size_ = glm::max(size_, glm::vec2(0.f));
    }
}

void UIBoxCollider::setSize(const glm::vec2& size) {
    autoSize_ = false;
    size_ = glm::max(size, glm::vec2(0.f));
}

glm::vec2 UIBoxCollider::size() const {
    if (autoSize_)
        if (UIWidget* w = gameObject().getComponent<UIWidget>()) return glm::vec2(w->width(), w->height());
    return size_;
}

glm::vec2 UIBoxCollider::center() const {
    if (autoSize_)
        if (UIWidget* w = gameObject().getComponent<UIWidget>()) {
            // The bounds hold the low corner in x and y and the high one in z and w. From (-50, 0,
            // 50, 40) the middle is (0, 20), and center_ is added as an offset.
            glm::vec4 b = w->localBounds();
            return glm::vec2((b.x + b.z) * 0.5f, (b.y + b.w) * 0.5f) + center_;
        }
    return center_;
}

bool UIBoxCollider::containsLocal(glm::vec2 p) const {
    glm::vec2 h = size() * 0.5f;
    glm::vec2 c = center();
    // The edges count as inside.
    return p.x >= c.x - h.x && p.x <= c.x + h.x && p.y >= c.y - h.y && p.y <= c.y + h.y;
}

bool UIBoxCollider::hitTest(glm::vec2 screenPixel) const {
    // Only the window can be touched: the part of a widget that lies past its edge is not
    // there for the pointer (a drag that leaves the window reports such points).
    if (screenPixel.x < 0.f || screenPixel.y < 0.f || screenPixel.x > static_cast<float>(Screen::width()) ||
        screenPixel.y > static_cast<float>(Screen::height()))
        return false;
    if (!containsLocal(UISpace::screenToLocal(transform(), screenPixel))) return false;
    // Starts at the object itself, as it may carry a panel too. The point is converted again for
    // each panel, because clipContains() is given it in that panel's own space.
    for (const Transform* t = &transform(); t; t = t->parent()) {
        UIPanel* p = t->gameObject().getComponent<UIPanel>();
        if (p && p->clipping() != UIPanel::Clipping::None &&
            !p->clipContains(UISpace::screenToLocal(*t, screenPixel)))
            return false;
    }
    return true;
}

int UIBoxCollider::panelDepth() const {
    UIPanel* p = UIPanel::find(gameObject());
    return p ? p->depth() : 0;
}

int UIBoxCollider::widgetDepth() const {
    if (UIWidget* w = gameObject().getComponent<UIWidget>()) return w->depth();
    // Without a widget of its own the object takes the greatest depth found among its children.
    // INT_MIN marks that none was found, so negative depths still count.
    int best = INT_MIN;
    for (UIWidget* w : gameObject().getComponentsInChildren<UIWidget>())
        best = std::max(best, w->depth());
    return best == INT_MIN ? 0 : best;
}

} // namespace engine
