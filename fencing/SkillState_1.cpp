/*
 * Advances one attack by its clip's normalized time, with separate thresholds for moving and for
 * scoring, so the two phases overlap.
 */
#include "fencing/SkillState_1.h"

#include "fencing/AnimationCurvesManager.h"
#include "fencing/FencerAnimator.h"
#include "framework/AnimationName.h"
#include "framework/FSM_Name.h"

SkillState_1::SkillState_1(FencerAnimator* animation, engine::Transform* transform, bool isPlayer,
                           const AnimationCurvesManager* curves)
    : ClipState(animation, transform, isPlayer, AnimationName::AttackBig) {
    Construct();
    if (curves) UpdateCurve(*curves);
}

void SkillState_1::InitiateStateName() {
    stateName = FSM_Name::AttackBig;
}

void SkillState_1::UpdateCurve(const AnimationCurvesManager& curves) {
    curve = curves.AttackBig;
}

void SkillState_1::ExcuteState() {
    const float t = ClipTime();
    // With the default thresholds, at t = 0.6 the fencer still moves and can already score; from
    // 0.78, or once the clip stops, the state may be left.
    if (t < MoveLastNormalizedTime && ClipPlaying())
        MoveForward(Evaluate(curve, t), moveSpeed);
    else
        canChangeState = true;
    if (t > AttackNormalizedTime) canGetScore = true;
}
