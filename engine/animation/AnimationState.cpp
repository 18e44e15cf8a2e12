/*
 * Holds the playback rules of one clip: its weight and fade, its enabled flag and the time to
 * sample at. fadeTo only sets a target and a rate unless the change is immediate, while setWeight
 * and stop cancel a fade under way. Disabling goes through stop, so it also loses the time and
 * weight.
 */
#include "engine/animation/AnimationState.h"

#include <algorithm>
#include <cmath>

namespace engine {

AnimationState::AnimationState(std::shared_ptr<AnimationClip> clip) : clip_(std::move(clip)) {
    // An empty clip stands in for null, so the methods below can use clip_ unchecked.
    if (!clip_) clip_ = std::make_shared<AnimationClip>();
}

void AnimationState::setWeight(float w) {
    weight_ = std::max(0.f, w);
    targetWeight_ = weight_;
    fadeRate_ = 0.f;
}

// The state's own mode wins over the clip's, and Default is never returned.
WrapMode AnimationState::wrapMode() const {
    if (wrapMode_ != WrapMode::Default) return wrapMode_;
    if (clip_->wrapMode != WrapMode::Default) return clip_->wrapMode;
    return WrapMode::Once;
}

void AnimationState::setEnabled(bool enabled) {
    if (enabled == enabled_) return;
    if (enabled) {
        enabled_ = true;
        fresh_ = true;
    } else {
        stop();
    }
}

void AnimationState::stop() {
    enabled_ = false;
    fresh_ = false;
    finishing_ = false;
    weight_ = 0.f;
    targetWeight_ = 0.f;
    fadeRate_ = 0.f;
    time = 0.f;
}

void AnimationState::fadeTo(float target, float fadeLength) {
    target = std::max(0.f, target);
    targetWeight_ = target;
    if (!(fadeLength > 0.f) || weight_ == target) {
        weight_ = target;
        fadeRate_ = 0.f;
        return;
    }
    // The whole change takes fadeLength, wherever the weight starts.
    fadeRate_ = std::abs(target - weight_) / fadeLength;
}

float AnimationState::sampleTime() const {
    const float len = clip_->length;
    if (!(len > 0.f)) return 0.f;
    switch (wrapMode()) {
    case WrapMode::Loop: {
        float r = std::fmod(time, len);
        if (r < 0.f) r += len;
        return r;
    }
    case WrapMode::PingPong: {
        // With len 2, time 3 mirrors to 1; the member time itself stays unwrapped.
        float r = std::fmod(time, 2.f * len);
        if (r < 0.f) r += 2.f * len;
        return r <= len ? r : 2.f * len - r;
    }
    default:
        return std::clamp(time, 0.f, len);
    }
}

} // namespace engine
