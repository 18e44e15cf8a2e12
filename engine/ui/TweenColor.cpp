/*
 * Blends all four colour channels linearly and writes each sample to the object's widget. Without
 * a widget, reads give opaque white and writes do nothing.
 */
#include "engine/ui/TweenColor.h"

#include "engine/core/GameObject.h"
#include "engine/ui/UIWidget.h"

namespace engine {

void TweenColor::declareFields(SceneFields& f) {
    UITweener::declareFields(f);
    f.addColor("from", from, glm::vec4(1.f));
    f.addColor("to", to, glm::vec4(1.f));
}

glm::vec4 TweenColor::value() const {
    if (UIWidget* w = gameObject().getComponent<UIWidget>()) return w->color();
    return glm::vec4(1.f);
}

void TweenColor::setValue(const glm::vec4& color) {
    // Clamped per channel: going from 0.2 to 1, a t of 1.1 would give 1.08, stored as 1.
    if (UIWidget* w = gameObject().getComponent<UIWidget>())
        w->setColor(glm::clamp(color, glm::vec4(0.f), glm::vec4(1.f)));
}

void TweenColor::onSample(float t, bool) {
    setValue(from + (to - from) * t);
}

TweenColor& TweenColor::begin(GameObject& object, float duration, const glm::vec4& color) {
    return beginOn<TweenColor>(object, duration, color);
}

} // namespace engine
