/*
 * Runs a parry that can turn into a riposte. isBlock selects the phase: ParryStep opens and closes
 * the defence trigger by clip time and, if changeAttack is set, switches to the riposte clip;
 * RiposteStep then moves the fencer and times the scoring. ExitState resets the flags and the
 * trigger, whichever phase was running.
 */
#include "fencing/Block_ReactiveState.h"

#include "engine/physics/Collider.h"
#include "fencing/AnimationCurvesManager.h"
#include "fencing/DefenceTriggerSwitch.h"
#include "fencing/FencerAnimator.h"
#include "framework/AnimationName.h"
#include "framework/FSM_Name.h"

Block_ReactiveState::Block_ReactiveState(FencerAnimator* animation, engine::Transform* transform,
                                         bool isPlayer, const AnimationCurvesManager* curves,
                                         engine::Collider* defenceTrigger)
    : MovingState(animation, transform, isPlayer), denfenceTrigger(defenceTrigger),
      blockClip_(AnimationName::Block_Block), reactiveClip_(AnimationName::Block_Reactive) {
    Construct();
    if (curves) UpdateCurve(*curves);
}

void Block_ReactiveState::InitiateStateName() {
    stateName = FSM_Name::Block_Reactive;
}

void Block_ReactiveState::UpdateCurve(const AnimationCurvesManager& curves) {
    curve = curves.Block_Reactive;
}

// Only the riposte speeds up; the parry clip keeps its timing. With extraSpeed 0.2 and modelScale
// 1.5 the clip plays at 1.2 and moveSpeed is 1.8.
void Block_ReactiveState::SetAnimationSpeed(float extraSpeed, float modelScale) {
    animation->SetSpeed(reactiveClip_, 1.f + extraSpeed);
    moveSpeed = (1.f + extraSpeed) * modelScale;
}

void Block_ReactiveState::EnterState() {
    if (!animation->IsPlaying(blockClip_)) {
        animation->CrossFade(blockClip_, 0.2f);
        isBlock = true;
    }
}

void Block_ReactiveState::HideTrigger() {
    SetDefenceTriggerEnabled(denfenceTrigger, false);
    isBlockTriggerShow = false;
}

void Block_ReactiveState::ExcuteState() {
    if (isBlock)
        ParryStep();
    else
        RiposteStep();
}

void Block_ReactiveState::ParryStep() {
    const float t = animation->GetNormalizedTime(blockClip_);
    if (t > BlockStartNormalizedTime && t < BlockEndNormalizedTime) {
        canBeHit = false;
        // isBlockTriggerShow remembers the trigger's state, so the collider is switched only when
        // the window opens or closes.
        if (!isBlockTriggerShow) {
            SetDefenceTriggerEnabled(denfenceTrigger, true);
            isBlockTriggerShow = true;
        }
    } else {
        if (isBlockTriggerShow) HideTrigger();
        canBeHit = true;
    }
    if (t > BlockToAttackTime && t < BlockChangeTime) {
        // A request made before this window stays pending until the clip reaches it. The parry's
        // protection is removed here because ParryStep will not run again to do it, and listeners
        // are called with the riposte already started.
        if (changeAttack) {
            changeAttack = false;
            isBlock = false;
            canBeHit = true;
            animation->CrossFade(reactiveClip_, 0.2f);
            SetDefenceTriggerEnabled(denfenceTrigger, false);
            E_playerAttack.Invoke();
            isBlockTriggerShow = false;
        }
        return;
    }
    // The parry goes on while its clip plays up to BlockChangeTime, or while a request is pending.
    if ((animation->IsPlaying(blockClip_) && t <= BlockChangeTime) || changeAttack) return;
    canChangeState = true; // a parry without riposte
}

void Block_ReactiveState::RiposteStep() {
    const float t = animation->GetNormalizedTime(reactiveClip_);
    MoveForward(Evaluate(curve, t), moveSpeed);
    if (t > attackDetectiveStartTime && t < attackDetectiveEndTime)
        canGetScore = true;
    else if (t > attackDetectiveEndTime)
        canGetScore = false;
    // The riposte may be left when its clip stops early, not only after ReactiveEndTime.
    if (!animation->IsPlaying(reactiveClip_) || t > ReactiveEndTime) canChangeState = true;
}

void Block_ReactiveState::ExitState() {
    canBeHit = true;
    canChangeState = false;
    canGetScore = false;
    changeAttack = false;
    HideTrigger();
}
