#pragma once

#include "fencing/ClipState.h"
#include "framework/Void_NoneHandler.h"

// "Evade_Reactive": an evasion with a counter-attack. A fencer in this state is never
// touched (the hit detection spends the attack).
class Evade_ReactiveState : public ClipState {
public:
    Evade_ReactiveState(FencerAnimator* animation, engine::Transform* transform, bool isPlayer,
                        const AnimationCurvesManager* curves);

    bool hasAttack = false;
    // Raised on the first step after entry.
    Void_NoneHandler E_playerAttack;

    void ExcuteState() override;
    void ExitState() override;
    void InitiateStateName() override;
    void UpdateCurve(const AnimationCurvesManager& curves) override;
};
