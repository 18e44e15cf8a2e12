/*
 * Turns tween progress into a local scale, blending each axis linearly between two scales. Scene
 * data may give either end as one number or as a vector, so both are declared as raw JSON and read
 * by hand.
 */
#include "engine/ui/TweenScale.h"

#include "engine/core/GameObject.h"

namespace engine {

void TweenScale::declareFields(SceneFields& f) {
    UITweener::declareFields(f);
    // A single number scales all three axes alike; read in configure().
    f.declare("from", SceneFields::Kind::Json);
    f.declare("to", SceneFields::Kind::Json);
}

void TweenScale::configure(const SceneData& data) {
    UITweener::configure(data);
    // The number 2 becomes (2, 2, 2). Otherwise the value is read as a vector, with the present
    // one passed as the default.
    from = data.has("from") && data.json()["from"].is_number() ? glm::vec3(data.getFloat("from"))
                                                               : data.getVec3("from", from);
    to = data.has("to") && data.json()["to"].is_number() ? glm::vec3(data.getFloat("to"))
                                                         : data.getVec3("to", to);
}

glm::vec3 TweenScale::value() const {
    return transform().localScale();
}
void TweenScale::setValue(const glm::vec3& v) {
    transform().setLocalScale(v);
}

void TweenScale::onSample(float t, bool) {
    setValue(from + (to - from) * t);
}

TweenScale& TweenScale::begin(GameObject& object, float duration, const glm::vec3& scale) {
    return beginOn<TweenScale>(object, duration, scale);
}

} // namespace engine
