#pragma once

#include "engine/ui/UITweener.h"

#include <glm/glm.hpp>

namespace engine {

// Tweens the colour (alpha included) of the widget on the object.
class TweenColor : public UITweener {
public:
    void declareFields(SceneFields& f) override;

    glm::vec4 from{1.f};
    glm::vec4 to{1.f};

    glm::vec4 value() const;
    void setValue(const glm::vec4& color);

    // Tweens the widget from its current colour to this one, adding the tween if missing.
    static TweenColor& begin(GameObject& object, float duration, const glm::vec4& color);

protected:
    void onSample(float t, bool finished) override;
};

} // namespace engine
