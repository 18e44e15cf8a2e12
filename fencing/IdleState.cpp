/*
 * Plays the idle clip and adds up fixed time steps until the state may be left.
 */
#include "fencing/IdleState.h"

#include "engine/core/Time.h"
#include "fencing/FencerAnimator.h"
#include "framework/AnimationName.h"
#include "framework/FSM_Name.h"

IdleState::IdleState(FencerAnimator* animation) : BaseState(animation) {
    Construct();
}

void IdleState::InitiateStateName() {
    stateName = FSM_Name::Idle;
}

void IdleState::EnterState() {
    if (animation) animation->CrossFade(AnimationName::Idle, 0.2f);
}

void IdleState::ExcuteState() {
    time += engine::Time::fixedDeltaTime();
    const float stay = isBlockJumpBack ? blockTime : 0.1f;
    if (time > stay) canChangeState = true;
}

void IdleState::ExitState() {
    canChangeState = false;
    time = 0.f;
    // The longer stay holds for one visit, so the flag must be set again before the next parried
    // attack's idle.
    isBlockJumpBack = false;
}
