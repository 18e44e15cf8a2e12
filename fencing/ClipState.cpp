/*
 * Shares the handling of a single clip among states: speed, entry, exit and clip queries.
 */
#include "fencing/ClipState.h"

#include "fencing/FencerAnimator.h"

ClipState::ClipState(FencerAnimator* animation, engine::Transform* transform, bool isPlayer, std::string clip)
    : MovingState(animation, transform, isPlayer), clip_(std::move(clip)) {}

void ClipState::SetAnimationSpeed(float extraSpeed, float modelScale) {
    animation->SetSpeed(clip_, 1.f + extraSpeed);
    // With extraSpeed 0.2 and modelScale 0.9 the clip runs at 1.2 and moveSpeed is 1.08.
    moveSpeed = (1.f + extraSpeed) * modelScale;
}

void ClipState::EnterState() {
    // A re-entered clip that is still fading out continues from where it is.
    if (!animation->IsPlaying(clip_)) animation->CrossFade(clip_, 0.2f);
}

// Drops the flags that a derived state's ExcuteState() raised, so the next entry starts with
// neither set.
void ClipState::ExitState() {
    canChangeState = false;
    canGetScore = false;
}

float ClipState::ClipTime() const {
    return animation->GetNormalizedTime(clip_);
}
bool ClipState::ClipPlaying() const {
    return animation->IsPlaying(clip_);
}
