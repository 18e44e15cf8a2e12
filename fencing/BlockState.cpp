/*
 * Makes the fencer untouchable and enables the defence trigger on entry, and undoes both on exit.
 * The step only decides when the state may be left, so each EnterState needs its ExitState.
 */
#include "fencing/BlockState.h"

#include "engine/physics/Collider.h"
#include "fencing/DefenceTriggerSwitch.h"
#include "fencing/FencerAnimator.h"
#include "framework/AnimationName.h"
#include "framework/FSM_Name.h"

BlockState::BlockState(FencerAnimator* animation, engine::Collider* defenceTrigger)
    : BaseState(animation), denfenceTrigger(defenceTrigger), clip_(AnimationName::Block) {
    Construct();
}

void BlockState::InitiateStateName() {
    stateName = FSM_Name::Block;
}

void BlockState::EnterState() {
    animation->CrossFade(clip_, 0.2f);
    canBeHit = false;
    SetDefenceTriggerEnabled(denfenceTrigger, true);
}

void BlockState::ExcuteState() {
    // The playing test also ends the block when the clip is missing or has stopped.
    if (!animation->IsPlaying(clip_) || animation->GetNormalizedTime(clip_) > normalizeTime)
        canChangeState = true;
}

void BlockState::ExitState() {
    canChangeState = false;
    canBeHit = true;
    SetDefenceTriggerEnabled(denfenceTrigger, false);
}
