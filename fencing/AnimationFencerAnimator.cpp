/*
 * Forwards clip queries and changes to the engine's animation player by clip name. Each call
 * fetches the player from animation_ again and accepts that it may be null. Reads then give
 * neutral values (not playing, time 0, speed 1) and writes do nothing, so callers need no checks
 * of their own.
 */
#include "fencing/AnimationFencerAnimator.h"

#include "engine/animation/Animation.h"

AnimationFencerAnimator::AnimationFencerAnimator(engine::Animation& animation) : animation_(&animation) {}

// Null has two causes, no player or no such clip, and the time and speed accessors treat both
// alike.
engine::AnimationState* AnimationFencerAnimator::State(const std::string& clip) const {
    engine::Animation* a = animation_.get();
    return a ? a->state(clip) : nullptr;
}

void AnimationFencerAnimator::CrossFade(const std::string& clip, float fadeLength) {
    // A missing clip starts no fade, so the request leaves the current animation as it was.
    if (engine::Animation* a = animation_.get(); a && a->state(clip)) a->crossFade(clip, fadeLength);
}

bool AnimationFencerAnimator::IsPlaying(const std::string& clip) const {
    engine::Animation* a = animation_.get();
    return a && a->isPlaying(clip);
}

float AnimationFencerAnimator::GetNormalizedTime(const std::string& clip) const {
    engine::AnimationState* s = State(clip);
    return s ? s->normalizedTime() : 0.f;
}

void AnimationFencerAnimator::SetNormalizedTime(const std::string& clip, float normalizedTime) {
    if (engine::AnimationState* s = State(clip)) s->setNormalizedTime(normalizedTime);
}

float AnimationFencerAnimator::GetSpeed(const std::string& clip) const {
    engine::AnimationState* s = State(clip);
    return s ? s->speed() : 1.f;
}

void AnimationFencerAnimator::SetSpeed(const std::string& clip, float speed) {
    if (engine::AnimationState* s = State(clip)) s->setSpeed(speed);
}

void AnimationFencerAnimator::AddEventReceiver(const std::string& function, std::function<void()> receiver) {
    // The wrapper drops the string passed by the engine, because fencer receivers take no
    // argument.
    if (engine::Animation* a = animation_.get())
        a->addEventReceiver(function, [receiver = std::move(receiver)](const std::string&) { receiver(); });
}
