#pragma once

#include "engine/core/Object.h"
#include "fencing/MovingState.h"
#include "framework/Void_NoneHandler.h"

#include <string>

namespace engine {
class Collider;
}

// "Block_Reactive": a parry ("Block_Block") that turns into a riposte ("Block_Reactive")
// when an opponent's touch arrives inside the parry window.
class Block_ReactiveState : public MovingState {
public:
    Block_ReactiveState(FencerAnimator* animation, engine::Transform* transform, bool isPlayer,
                        const AnimationCurvesManager* curves, engine::Collider* defenceTrigger);

    bool isBlock = true;
    float BlockStartNormalizedTime = 0.07f;
    float BlockEndNormalizedTime = 0.65f;
    float BlockToAttackTime = 0.35f;
    float BlockChangeTime = 0.7f;
    float attackDetectiveStartTime = 0.53f;
    float attackDetectiveEndTime = 0.88f;
    float ReactiveEndTime = 0.75f;
    bool changeAttack = false;
    bool isBlockTriggerShow = false;
    engine::Ref<engine::Collider> denfenceTrigger;
    // Raised when the riposte starts.
    Void_NoneHandler E_playerAttack;

    // Inside the parry window.
    bool CanChangeReactive() const { return isBlock && !canBeHit; }
    // An opponent's touch was parried: riposte once the parry clip passes 0.35.
    void ChangeReactive() { changeAttack = true; }

    // Only the riposte clip follows the fencer's factor.
    void SetAnimationSpeed(float extraSpeed, float modelScale) override;
    void ExcuteState() override;
    void EnterState() override;
    void ExitState() override;
    void InitiateStateName() override;
    void UpdateCurve(const AnimationCurvesManager& curves) override;

private:
    void ParryStep();
    void RiposteStep();
    void HideTrigger();
    const std::string blockClip_;
    const std::string reactiveClip_;
};
