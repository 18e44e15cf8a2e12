#pragma once

#include <functional>
#include <string>

// The animation player as the fencer states use it: cross-fades, whether a clip plays,
// its normalized time (not wrapped: a looping clip runs past 1, a clip played backwards
// from 0 runs below 0) and its playback speed. The game's fencers use the engine's
// animation player through AnimationFencerAnimator.
class FencerAnimator {
public:
    static constexpr float kDefaultFadeLength = 0.3f;

    virtual ~FencerAnimator() = default;
    virtual void CrossFade(const std::string& clip, float fadeLength) = 0;
    void CrossFade(const std::string& clip) { CrossFade(clip, kDefaultFadeLength); }
    // True also while the clip fades out.
    virtual bool IsPlaying(const std::string& clip) const = 0;
    virtual float GetNormalizedTime(const std::string& clip) const = 0;
    virtual void SetNormalizedTime(const std::string& clip, float normalizedTime) = 0;
    virtual float GetSpeed(const std::string& clip) const = 0;
    virtual void SetSpeed(const std::string& clip, float speed) = 0;
    // Calls the receiver whenever a clip event of that function name fires.
    virtual void AddEventReceiver(const std::string& /*function*/, std::function<void()> /*receiver*/) {}
};
