#pragma once

#include "fencing/ClipState.h"

// "BrokenAttack": an attack that scores through a parry; its scoring flag stays set
// after 0.71 until it is left.
class BrokenAttackState : public ClipState {
public:
    BrokenAttackState(FencerAnimator* animation, engine::Transform* transform, bool isPlayer,
                      const AnimationCurvesManager* curves);

    void ExcuteState() override;
    void InitiateStateName() override;
    void UpdateCurve(const AnimationCurvesManager& curves) override;
};
