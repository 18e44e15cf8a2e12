/*
 * Holds a panel's loaded settings and works out its fade and clip region. Alpha and panel lookups
 * walk up the transform parents on each call and store nothing, so a changed parent or alpha
 * counts at the next call.
 */
#include "engine/ui/UIPanel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/UIWidget.h"

#include <algorithm>

namespace engine {

void UIPanel::declareFields(SceneFields& f) {
    f.add("depth", depth_, 0);
    f.add("alpha", alpha_, 1.f);
    f.add("clipping", clipping_, Clipping::None, {{"none", Clipping::None}, {"rect", Clipping::Rect}});
    f.add("clipRect", clipRect_, glm::vec4(0.f)); // [cx, cy, w, h]
}

void UIPanel::configure(const SceneData& data) {
    // Through the setter, so that a scene value outside 0 to 1 is clamped.
    setAlpha(alpha_);
    if (clipping_ == Clipping::Rect && !data.has("clipRect"))
        Log::error("UIPanel: \"clipping\": \"rect\" needs \"clipRect\": [cx, cy, w, h]; nothing will show");
}

void UIPanel::setAlpha(float alpha) {
    alpha_ = std::clamp(alpha, 0.f, 1.f);
}

float UIPanel::finalAlpha() const {
    return alpha_ * alphaAbove(gameObject());
}

glm::vec4 UIPanel::clipBounds() const {
    // The offset moves only the centre: rect (10, 0, 100, 40) with offset (0, -20) gives (-40,
    // -40, 60, 0).
    glm::vec2 c = glm::vec2(clipRect_.x, clipRect_.y) + clipOffset_;
    glm::vec2 h = glm::vec2(clipRect_.z, clipRect_.w) * 0.5f;
    return glm::vec4(c.x - h.x, c.y - h.y, c.x + h.x, c.y + h.y);
}

bool UIPanel::clipContains(glm::vec2 p) const {
    if (clipping_ == Clipping::None) return true;
    glm::vec4 b = clipBounds();
    // Points on the edges count as inside.
    return p.x >= b.x && p.x <= b.z && p.y >= b.y && p.y <= b.w;
}

UIPanel* UIPanel::find(const GameObject& object) {
    for (const Transform* t = &object.transform(); t; t = t->parent())
        if (UIPanel* p = t->gameObject().getComponent<UIPanel>()) return p;
    return nullptr;
}

float UIPanel::alphaAbove(const GameObject& object) {
    // Starts at the parent, or finalAlpha() would call itself without end.
    for (const Transform* t = object.transform().parent(); t; t = t->parent()) {
        GameObject& g = t->gameObject();
        // Stops at the nearest one, whose finalAlpha() covers its own ancestors: a 0.5 panel
        // directly inside a 0.5 root panel passes down 0.25.
        if (UIWidget* w = g.getComponent<UIWidget>()) return w->finalAlpha();
        if (UIPanel* p = g.getComponent<UIPanel>()) return p->finalAlpha();
    }
    return 1.f;
}

} // namespace engine
