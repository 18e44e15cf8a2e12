#include "engine/ui/TweenScale.h"

#include "engine/core/GameObject.h"

namespace engine {

void TweenScale::configure(const SceneData& data) {
    UITweener::configure(data);
    // A single number scales all three axes alike.
    from = data.has("from") && data.json()["from"].is_number() ? glm::vec3(data.getFloat("from")) : data.getVec3("from", from);
    to = data.has("to") && data.json()["to"].is_number() ? glm::vec3(data.getFloat("to")) : data.getVec3("to", to);
}

glm::vec3 TweenScale::value() const { return transform().localScale(); }
void TweenScale::setValue(const glm::vec3& v) { transform().setLocalScale(v); }

void TweenScale::onSample(float t, bool) { setValue(from + (to - from) * t); }

TweenScale& TweenScale::begin(GameObject& object, float duration, const glm::vec3& scale) {
    TweenScale* tw = object.getComponent<TweenScale>();
    if (!tw) tw = object.addComponent<TweenScale>();
    tw->from = tw->value();
    tw->to = scale;
    tw->duration = duration;
    tw->delay = 0.f;
    tw->style = Style::Once;
    tw->resetToBeginning();
    tw->playForward();
    return *tw;
}

} // namespace engine
