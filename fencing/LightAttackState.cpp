/*
 * Runs a thrust whose scoring and release follow the clip's normalized time, so a faster clip
 * shortens both in seconds.
 */
#include "fencing/LightAttackState.h"

#include "fencing/FencerAnimator.h"
#include "framework/AnimationName.h"
#include "framework/FSM_Name.h"

LightAttackState::LightAttackState(FencerAnimator* animation)
    : ClipState(animation, nullptr, true, AnimationName::LightAttack) {
    Construct();
}

void LightAttackState::InitiateStateName() {
    stateName = FSM_Name::LightAttack;
}

void LightAttackState::SetAnimationSpeed(float extraSpeed, float /*modelScale*/) {
    animation->SetSpeed(clip_, 1.f + extraSpeed);
}

void LightAttackState::ExcuteState() {
    const float t = ClipTime();
    if (t < 0.14f) {
        // Early in the clip but not playing means the time will not advance, so the state is
        // released at once.
        if (ClipPlaying())
            canGetScore = false;
        else
            canChangeState = true;
    } else if (t < 0.57f) {
        canGetScore = true;
    } else if (t > 0.6f) {
        canChangeState = true;
    }
}
