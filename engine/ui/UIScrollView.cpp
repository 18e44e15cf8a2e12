/*
 * Scrolls content by moving the object's own transform and shifting its panel's clip region the
 * opposite way. Dragging, springing and jumping to a position all end in moveRelative(), while
 * constrainOffset() supplies the correction that slows a drag past the end and drives the spring.
 * A drag runs from beginDrag() through drag() to endDrag(), after which update() eases the content
 * back until the correction is under half a unit.
 */
#include "engine/ui/UIScrollView.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UISpace.h"
#include "engine/ui/UIWidget.h"

#include <cmath>

namespace engine {

void UIScrollView::declareFields(SceneFields& f) {
    f.add("movement", movement_, Movement::Vertical,
          {{"vertical", Movement::Vertical}, {"horizontal", Movement::Horizontal}});
}

void UIScrollView::awake() {
    if (!gameObject().getComponent<UIPanel>())
        Log::error(
            "UIScrollView '" + UISpace::pathOf(gameObject()) +
            "' needs a UIPanel with rect clipping on its object; it will not keep its content in view");
}

UIPanel* UIScrollView::panel() const {
    return gameObject().getComponent<UIPanel>();
}

glm::vec4 UIScrollView::contentBounds() const {
    glm::mat4 toLocal = glm::inverse(UISpace::toVirtual(transform()));
    glm::vec2 lo(1e30f), hi(-1e30f);
    bool any = false;
    for (UIWidget* w : gameObject().getComponentsInChildren<UIWidget>()) {
        if (&w->gameObject() == &gameObject()) continue;
        glm::vec4 b = w->localBounds();
        glm::mat4 m = toLocal * UISpace::toVirtual(w->transform());
        // All four corners are transformed because a rotated widget's extremes can come from any
        // of them.
        for (glm::vec2 c :
             {glm::vec2(b.x, b.y), glm::vec2(b.x, b.w), glm::vec2(b.z, b.w), glm::vec2(b.z, b.y)}) {
            glm::vec2 p(m * glm::vec4(c, 0.f, 1.f));
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
        any = true;
    }
    if (!any) return glm::vec4(0.f);
    return glm::vec4(lo, hi);
}

// Without clipping the view equals the content, so constrainOffset() gives zero and nothing
// springs.
glm::vec4 UIScrollView::viewBounds() const {
    if (UIPanel* p = panel(); p && p->clipping() != UIPanel::Clipping::None) return p->clipBounds();
    return contentBounds();
}

glm::vec2 UIScrollView::constrainOffset() const {
    glm::vec4 c = contentBounds();
    glm::vec4 v = viewBounds();
    glm::vec2 off(0.f);
    if (movement_ == Movement::Vertical) {
        // For a view from -200 to 200, content from -500 to 100 falls short at the top and gets
        // 200 - 100 = 100; content from -100 to 500 falls short at the bottom and gets -200 + 100
        // = -100.
        if (c.w - c.y <= v.w - v.y || c.w < v.w)
            off.y = v.w - c.w; // keep the top at the top
        else if (c.y > v.y)
            off.y = v.y - c.y;
    } else {
        if (c.z - c.x <= v.z - v.x || c.x > v.x)
            off.x = v.x - c.x; // keep the left edge at the left
        else if (c.z < v.z)
            off.x = v.z - c.z;
    }
    return off;
}

void UIScrollView::moveRelative(glm::vec2 d) {
    if (movement_ == Movement::Vertical)
        d.x = 0.f;
    else
        d.y = 0.f;
    Transform& t = transform();
    glm::vec3 parentDelta = t.localRotation() * (glm::vec3(d, 0.f) * t.localScale());
    t.setLocalPosition(t.localPosition() + parentDelta);
    // The clip region lives in the local space that has just moved by d, so it takes -d to stay
    // put on screen.
    if (UIPanel* p = panel()) p->setClipOffset(p->clipOffset() - d);
}

void UIScrollView::beginDrag() {
    dragging_ = true;
    springing_ = false;
}

void UIScrollView::drag(glm::vec2 screenDelta) {
    glm::mat4 m = UISpace::toVirtual(transform());
    glm::vec2 virtualDelta = screenDelta / UISpace::pixelsPerUnit(transform());
    // A w of 0 makes this a direction, so the object's translation has no part in it.
    glm::vec2 local(glm::inverse(m) * glm::vec4(virtualDelta, 0.f, 0.f));
    glm::vec2 out = constrainOffset();
    // Past the end the content follows the finger at half speed.
    if (movement_ == Movement::Vertical && out.y != 0.f && (out.y > 0.f) != (local.y > 0.f)) local.y *= 0.5f;
    if (movement_ == Movement::Horizontal && out.x != 0.f && (out.x > 0.f) != (local.x > 0.f))
        local.x *= 0.5f;
    moveRelative(local);
}

void UIScrollView::endDrag() {
    dragging_ = false;
    springing_ = true;
}

void UIScrollView::update() {
    if (!springing_ || dragging_) return;
    glm::vec2 off = constrainOffset();
    float len = glm::length(off);
    if (len < 0.5f) {
        if (len > 0.f) moveRelative(off);
        springing_ = false;
        return;
    }
    // The exponential makes the easing independent of frame rate: at 1/60 s, k = 1 - exp(-13 /
    // 60), so about 0.19 of the remaining distance is covered per frame.
    float k = 1.f - std::exp(-kSpringStrength * Time::unscaledDeltaTime());
    moveRelative(off * k);
}

void UIScrollView::resetPosition() {
    setDragAmount(0.f, 0.f);
}

void UIScrollView::setDragAmount(float x, float y) {
    glm::vec4 c = contentBounds();
    glm::vec4 v = viewBounds();
    x = std::clamp(x, 0.f, 1.f);
    y = std::clamp(y, 0.f, 1.f);
    glm::vec2 d(0.f);
    if (movement_ == Movement::Vertical) {
        float range = std::max(0.f, (c.w - c.y) - (v.w - v.y));
        // With content 600 high in a view 400 high, range is 200, and y = 0.5 puts the content's
        // top 100 above the view's top.
        d.y = (v.w + y * range) - c.w;
    } else {
        float range = std::max(0.f, (c.z - c.x) - (v.z - v.x));
        d.x = (v.x - x * range) - c.x;
    }
    moveRelative(d);
    springing_ = false;
    dragging_ = false;
}

} // namespace engine
