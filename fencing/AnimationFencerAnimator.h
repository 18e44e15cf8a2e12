#pragma once

#include "engine/core/Object.h"
#include "fencing/FencerAnimator.h"

namespace engine {
class Animation;
class AnimationState;
} // namespace engine

// The engine's animation player on a fencer model, as the fencer states use it. A clip
// the model lacks reads as not playing at time 0.
class AnimationFencerAnimator : public FencerAnimator {
public:
    explicit AnimationFencerAnimator(engine::Animation& animation);

    void CrossFade(const std::string& clip, float fadeLength) override;
    bool IsPlaying(const std::string& clip) const override;
    float GetNormalizedTime(const std::string& clip) const override;
    void SetNormalizedTime(const std::string& clip, float normalizedTime) override;
    float GetSpeed(const std::string& clip) const override;
    void SetSpeed(const std::string& clip, float speed) override;
    void AddEventReceiver(const std::string& function, std::function<void()> receiver) override;

private:
    engine::AnimationState* State(const std::string& clip) const;
    engine::Ref<engine::Animation> animation_;
};
