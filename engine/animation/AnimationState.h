#pragma once

#include "engine/animation/AnimationClip.h"
#include "engine/animation/WrapMode.h"

#include <memory>
#include <string>

namespace engine {

class Animation;

// The playback of one clip on one player: time, speed, weight and wrap mode. The time is
// not wrapped: it keeps growing past the clip's length while a looping clip repeats and
// goes below 0 while a clip plays backwards from 0; only the pose sampling wraps.
class AnimationState {
public:
    explicit AnimationState(std::shared_ptr<AnimationClip> clip);

    // Seconds played.
    float time = 0.f;

    const std::string& name() const { return clip_->name; }
    AnimationClip& clip() const { return *clip_; }
    const std::shared_ptr<AnimationClip>& sharedClip() const { return clip_; }
    float length() const { return clip_->length; }

    float normalizedTime() const { return clip_->length > 0.f ? time / clip_->length : 0.f; }
    void setNormalizedTime(float t) { time = t * clip_->length; }
    float speed() const { return speed_; }
    void setSpeed(float s) { speed_ = s; }
    float weight() const { return weight_; }
    // Sets the weight at once (ending any fade of this state).
    void setWeight(float w);
    // The wrap mode in effect: this state's own, else the clip's, else Once.
    WrapMode wrapMode() const;
    void setWrapMode(WrapMode mode) { wrapMode_ = mode; }
    bool enabled() const { return enabled_; }
    // Enabling starts the state where its time is; disabling stops it (weight and time 0).
    void setEnabled(bool enabled);

    // The time at which the pose is sampled, folded into the clip by the wrap mode.
    float sampleTime() const;

private:
    friend class Animation;

    void stop();
    void fadeTo(float target, float fadeLength);

    std::shared_ptr<AnimationClip> clip_;
    float speed_ = 1.f;
    float weight_ = 0.f;
    float targetWeight_ = 0.f;
    float fadeRate_ = 0.f; // weight per second; 0 = not fading
    WrapMode wrapMode_ = WrapMode::Default;
    bool enabled_ = false;
    bool fresh_ = false;     // enabled and not yet moved: events at the start time fire
    bool finishing_ = false; // a once clip at its end: stops after its last pose
};

} // namespace engine
