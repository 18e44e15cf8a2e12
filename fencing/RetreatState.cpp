/*
 * Runs the backward jump: each ExcuteState call samples the Retreat curve at the clip's time,
 * moves the fencer and decides whether the state may end.
 */
#include "fencing/RetreatState.h"

#include "fencing/AnimationCurvesManager.h"
#include "fencing/FencerAnimator.h"
#include "framework/AnimationName.h"
#include "framework/FSM_Name.h"

RetreatState::RetreatState(FencerAnimator* animation, engine::Transform* transform, bool isPlayer,
                           const AnimationCurvesManager* curves)
    : ClipState(animation, transform, isPlayer, AnimationName::Retreat) {
    Construct();
    if (curves) UpdateCurve(*curves);
}

void RetreatState::InitiateStateName() {
    stateName = FSM_Name::Retreat;
}

void RetreatState::UpdateCurve(const AnimationCurvesManager& curves) {
    curve = curves.Retreat;
}

void RetreatState::ExcuteState() {
    const float t = ClipTime();
    MoveBackward(Evaluate(curve, t), moveSpeed);
    // At t = 0.95 the default limit of 0.9 is passed, so the state may be left before the clip
    // stops.
    if (!ClipPlaying() || t > changeNormalizedTime) canChangeState = true;
}
