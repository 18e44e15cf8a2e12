/*
 * Moves the fencer along its curve and switches scoring on, off and on again as clip time crosses
 * four bounds. RunWindows holds this logic for the slow variant too, and ExitState readies the
 * re-arm for the next attack.
 */
#include "fencing/AttackTwiceState.h"

#include "fencing/AnimationCurvesManager.h"
#include "fencing/FencerController.h"
#include "framework/AnimationName.h"
#include "framework/FSM_Name.h"

AttackTwiceState::AttackTwiceState(FencerAnimator* animation, engine::Transform* transform, bool isPlayer,
                                   const AnimationCurvesManager* curves, FencerController* owner)
    : ClipState(animation, transform, isPlayer, AnimationName::AttackTwice), owner(owner) {
    Construct();
    if (curves) UpdateCurve(*curves);
}

// For derived states, which must call Construct and load their curve themselves.
AttackTwiceState::AttackTwiceState(FencerAnimator* animation, engine::Transform* transform, bool isPlayer,
                                   FencerController* owner, std::string clip)
    : ClipState(animation, transform, isPlayer, std::move(clip)), owner(owner) {}

void AttackTwiceState::InitiateStateName() {
    stateName = FSM_Name::AttackTwice;
}

void AttackTwiceState::UpdateCurve(const AnimationCurvesManager& curves) {
    curve = curves.AttackTwice;
}

void AttackTwiceState::RearmOwner() {
    // The second window spans many steps; re-arming in each would undo a touch already registered
    // there.
    if (hasResetPreventAttackMore) return;
    hasResetPreventAttackMore = true;
    if (owner) owner->preventAttackMore = true;
}

void AttackTwiceState::RunWindows(const Windows& w, bool slowStart) {
    const float t = ClipTime();
    MoveForward(Evaluate(curve, t), moveSpeed);
    if (t < w.firstStart) {
        // A clip that has stopped with a time below the first window would not reach the last
        // branch, so the state is released here.
        if (!ClipPlaying())
            canChangeState = true;
        else if (slowStart)
            canGetScore = false;
    } else if (t < w.firstEnd) {
        canGetScore = true;
    } else if (t < w.secondStart) {
        canGetScore = false;
    } else if (t < w.secondEnd) {
        RearmOwner();
        canGetScore = true;
    } else {
        canChangeState = true;
    }
}

void AttackTwiceState::ExcuteState() {
    RunWindows({0.2f, 0.32f, 0.59f, 0.82f}, false);
}

void AttackTwiceState::ExitState() {
    ClipState::ExitState();
    hasResetPreventAttackMore = false;
}
