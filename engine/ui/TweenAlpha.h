#pragma once

#include "engine/ui/UITweener.h"

namespace engine {

// Tweens the alpha of the widget on the object, or of its panel when it has no widget.
class TweenAlpha : public UITweener {
public:
    void declareFields(SceneFields& f) override;

    float from = 1.f;
    float to = 1.f;

    float value() const;
    void setValue(float alpha);

    // Fades the object from its current alpha to this one, adding the tween if missing.
    static TweenAlpha& begin(GameObject& object, float duration, float alpha);

protected:
    void onSample(float t, bool finished) override;
};

} // namespace engine
