/*
 * Drives a single lunge: each step moves the fencer by the curve's value at the current clip time,
 * then sets the score or leave flag from that same time.
 */
#include "fencing/AttackState_1.h"

#include "fencing/AnimationCurvesManager.h"
#include "fencing/FencerAnimator.h"
#include "framework/AnimationName.h"
#include "framework/FSM_Name.h"

AttackState_1::AttackState_1(FencerAnimator* animation, engine::Transform* transform, bool isPlayer,
                             const AnimationCurvesManager* curves)
    : ClipState(animation, transform, isPlayer, AnimationName::AttackSmall) {
    Construct();
    if (curves) UpdateCurve(*curves);
}

void AttackState_1::InitiateStateName() {
    stateName = FSM_Name::AttackSmall;
}

void AttackState_1::UpdateCurve(const AnimationCurvesManager& curves) {
    curve = curves.AttackSmall;
}

void AttackState_1::ExcuteState() {
    const float t = ClipTime();
    MoveForward(Evaluate(curve, t), moveSpeed);
    // The end test comes first: time 0.5 sets canGetScore, 0.75 sets canChangeState.
    if (t > 0.7f || !ClipPlaying())
        canChangeState = true;
    else if (t > moveEndNormalizedTime)
        canGetScore = true;
}
