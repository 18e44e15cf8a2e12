#pragma once

#include "engine/ui/UITweener.h"

#include <glm/glm.hpp>

namespace engine {

// Tweens the object's local position (virtual pixels under a UI root).
class TweenPosition : public UITweener {
public:
    void declareFields(SceneFields& f) override;

    glm::vec3 from{0.f};
    glm::vec3 to{0.f};

    glm::vec3 value() const;
    void setValue(const glm::vec3& v);

    // Tweens the object from its current position to this one, adding the tween if missing.
    static TweenPosition& begin(GameObject& object, float duration, const glm::vec3& position);

protected:
    void onSample(float t, bool finished) override;
};

} // namespace engine
