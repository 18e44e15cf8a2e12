#pragma once

#include "engine/ui/UITweener.h"

#include <glm/glm.hpp>

namespace engine {

// Tweens the object's local scale.
class TweenScale : public UITweener {
public:
    void declareFields(SceneFields& f) override;
    void configure(const SceneData& data) override;

    glm::vec3 from{1.f};
    glm::vec3 to{1.f};

    glm::vec3 value() const;
    void setValue(const glm::vec3& v);

    // Tweens the object from its current scale to this one, adding the tween if missing.
    static TweenScale& begin(GameObject& object, float duration, const glm::vec3& scale);

protected:
    void onSample(float t, bool finished) override;
};

} // namespace engine
