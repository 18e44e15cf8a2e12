/*
 * Moves the fencer along a curve read at the clip's time, and by that same time opens and closes
 * scoring, being hit and changing state.
 */
#include "fencing/Evade_ReactiveState.h"

#include "fencing/AnimationCurvesManager.h"
#include "framework/AnimationName.h"
#include "framework/FSM_Name.h"

Evade_ReactiveState::Evade_ReactiveState(FencerAnimator* animation, engine::Transform* transform,
                                         bool isPlayer, const AnimationCurvesManager* curves)
    : ClipState(animation, transform, isPlayer, AnimationName::Evade_Reactive) {
    Construct();
    if (curves) UpdateCurve(*curves);
}

void Evade_ReactiveState::InitiateStateName() {
    stateName = FSM_Name::Evade_Reactive;
}

void Evade_ReactiveState::UpdateCurve(const AnimationCurvesManager& curves) {
    curve = curves.Evade_Reactive;
}

void Evade_ReactiveState::ExcuteState() {
    const float t = ClipTime();
    // The curve's sign gives the evasion's direction.
    MoveForward(Evaluate(curve, t), moveSpeed);
    if (!hasAttack) {
        if (E_playerAttack) E_playerAttack.Invoke();
        hasAttack = true;
    }
    if (t < 0.31f) {
        if (ClipPlaying()) {
            canGetScore = false;
            canBeHit = false;
        } else {
            // A clip that has stopped while its time reads below 0.31 ends the state here, since
            // the later branches would not be reached.
            canChangeState = true;
        }
    } else if (t < 0.45f) {
        canGetScore = true;
        canBeHit = true;
    } else if (t < 0.8f) {
        canGetScore = false;
    } else {
        canChangeState = true;
    }
}

// The state object is reused: leaving before 0.31 would otherwise keep canBeHit false, and a set
// hasAttack would silence the event on the next entry.
void Evade_ReactiveState::ExitState() {
    ClipState::ExitState();
    canBeHit = true;
    hasAttack = false;
}
