/*
 * Blends linearly between two alphas and writes each sample to the object's widget or panel,
 * looked up anew every time. With neither present, reads give 1 and writes do nothing.
 */
#include "engine/ui/TweenAlpha.h"

#include "engine/core/GameObject.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIWidget.h"

namespace engine {

void TweenAlpha::declareFields(SceneFields& f) {
    UITweener::declareFields(f);
    f.add("from", from, 1.f);
    f.add("to", to, 1.f);
}

float TweenAlpha::value() const {
    if (UIWidget* w = gameObject().getComponent<UIWidget>()) return w->alpha();
    if (UIPanel* p = gameObject().getComponent<UIPanel>()) return p->alpha();
    return 1.f;
}

void TweenAlpha::setValue(float alpha) {
    if (UIWidget* w = gameObject().getComponent<UIWidget>())
        w->setAlpha(alpha);
    else if (UIPanel* p = gameObject().getComponent<UIPanel>())
        p->setAlpha(alpha);
}

// From 1 to 0.25, t = 0.5 gives 1 - 0.75 * 0.5 = 0.625.
void TweenAlpha::onSample(float t, bool) {
    setValue(from + (to - from) * t);
}

TweenAlpha& TweenAlpha::begin(GameObject& object, float duration, float alpha) {
    return beginOn<TweenAlpha>(object, duration, alpha);
}

} // namespace engine
