/*
 * Plays one attack clip, moving the fencer by a curve, while the clip's time decides when a touch
 * scores and when the state may be left.
 */
#include "fencing/BrokenAttackState.h"

#include "fencing/AnimationCurvesManager.h"
#include "fencing/FencerAnimator.h"
#include "framework/AnimationName.h"
#include "framework/FSM_Name.h"

BrokenAttackState::BrokenAttackState(FencerAnimator* animation, engine::Transform* transform, bool isPlayer,
                                     const AnimationCurvesManager* curves)
    : ClipState(animation, transform, isPlayer, AnimationName::BrokenAttack) {
    Construct();
    if (curves) UpdateCurve(*curves);
}

void BrokenAttackState::InitiateStateName() {
    stateName = FSM_Name::BrokenAttack;
}

void BrokenAttackState::UpdateCurve(const AnimationCurvesManager& curves) {
    curve = curves.BrokenAttack;
}

void BrokenAttackState::ExcuteState() {
    const float t = ClipTime();
    MoveForward(Evaluate(curve, t), moveSpeed);
    // At 0.8 of a playing clip neither branch runs. A clip that stops early also lets the state
    // go, except between 0.43 and 0.71, where the first branch wins.
    if (t > 0.43f && t < 0.71f)
        canGetScore = true;
    else if (t > 0.9f || !ClipPlaying())
        canChangeState = true;
}
