#include "engine/ui/TweenColor.h"

#include "engine/core/GameObject.h"
#include "engine/ui/UIWidget.h"

namespace engine {

namespace {
glm::vec4 readColor(const SceneData& data, const char* key, glm::vec4 def) {
    if (!data.has(key)) return def;
    glm::vec4 c = data.getVec4(key, glm::vec4(-1.f));
    if (c.r >= 0.f) return c;
    return glm::vec4(data.getVec3(key, glm::vec3(def)), 1.f);
}
} // namespace

void TweenColor::configure(const SceneData& data) {
    UITweener::configure(data);
    from = readColor(data, "from", from);
    to = readColor(data, "to", to);
}

glm::vec4 TweenColor::value() const {
    if (UIWidget* w = gameObject().getComponent<UIWidget>()) return w->color();
    return glm::vec4(1.f);
}

void TweenColor::setValue(const glm::vec4& color) {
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
