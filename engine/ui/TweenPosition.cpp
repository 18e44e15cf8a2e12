/*
 * Turns tween progress into a local position on the straight line between two points and writes it
 * to the transform; both points are therefore in the parent's space.
 */
#include "engine/ui/TweenPosition.h"

#include "engine/core/GameObject.h"

namespace engine {

void TweenPosition::declareFields(SceneFields& f) {
    UITweener::declareFields(f);
    f.add("from", from, glm::vec3(0.f));
    f.add("to", to, glm::vec3(0.f));
}

glm::vec3 TweenPosition::value() const {
    return transform().localPosition();
}
void TweenPosition::setValue(const glm::vec3& v) {
    transform().setLocalPosition(v);
}

// With t 0.25, from x 0 and to x 200, x becomes 50.
void TweenPosition::onSample(float t, bool) {
    setValue(from + (to - from) * t);
}

TweenPosition& TweenPosition::begin(GameObject& object, float duration, const glm::vec3& position) {
    return beginOn<TweenPosition>(object, duration, position);
}

} // namespace engine
