/*
 * Moves the fencer backward along the BeAttacked curve, sampled at the clip's own time, and keeps
 * it from being hit between EnterState and ExitState.
 */
#include "fencing/JumpBackState.h"

#include "fencing/AnimationCurvesManager.h"
#include "fencing/FencerAnimator.h"
#include "framework/AnimationName.h"
#include "framework/FSM_Name.h"

JumpBackState::JumpBackState(FencerAnimator* animation, engine::Transform* transform, bool isPlayer,
                             const AnimationCurvesManager* curves, float moveFactor)
    : MovingState(animation, transform, isPlayer), moveFactor(moveFactor), clip_(AnimationName::BeAttacked) {
    Construct();
    if (curves) UpdateCurve(*curves);
}

void JumpBackState::InitiateStateName() {
    stateName = FSM_Name::BeAttacked;
}

void JumpBackState::UpdateCurve(const AnimationCurvesManager& curves) {
    curve = curves.BeAttacked;
}

void JumpBackState::EnterState() {
    canBeHit = false;
    animation->CrossFade(clip_, 0.1f);
}

void JumpBackState::ExcuteState() {
    const float t = animation->GetNormalizedTime(clip_);
    MoveBackward(Evaluate(curve, t), moveFactor);
    // A clip that has stopped also frees the state, or its time might never pass 0.8 and the
    // fencer would stay here.
    if (!animation->IsPlaying(clip_) || t > crossFadeTime) canChangeState = true;
}

void JumpBackState::ExitState() {
    // Hits are enabled again only on exit, not when canChangeState turns true.
    canBeHit = true;
    canChangeState = false;
}
