/*
 * Runs the double attack's shared window logic with a slower clip, its own curve and its own
 * window bounds.
 */
#include "fencing/AttackTwiceSlowState.h"

#include "fencing/AnimationCurvesManager.h"
#include "framework/AnimationName.h"
#include "framework/FSM_Name.h"

AttackTwiceSlowState::AttackTwiceSlowState(FencerAnimator* animation, engine::Transform* transform,
                                           bool isPlayer, const AnimationCurvesManager* curves,
                                           FencerController* owner)
    : AttackTwiceState(animation, transform, isPlayer, owner, AnimationName::AttackTwiceSlow) {
    // The base constructor used here leaves naming and curve to this class, so both are set now.
    Construct();
    if (curves) UpdateCurve(*curves);
}

void AttackTwiceSlowState::InitiateStateName() {
    stateName = FSM_Name::AttackTwiceSlow;
}

void AttackTwiceSlowState::UpdateCurve(const AnimationCurvesManager& curves) {
    curve = curves.AttackTwiceSlow;
}

void AttackTwiceSlowState::ExcuteState() {
    // True keeps scoring off until 0.19.
    RunWindows({0.19f, 0.32f, 0.61f, 0.81f}, true);
}
