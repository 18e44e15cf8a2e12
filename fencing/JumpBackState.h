#pragma once

#include "fencing/MovingState.h"

#include <string>

// "BeAttacked": the jump back after a touch or a parry; the fencer cannot be touched.
class JumpBackState : public MovingState {
public:
    JumpBackState(FencerAnimator* animation, engine::Transform* transform, bool isPlayer,
                  const AnimationCurvesManager* curves, float moveFactor);

    float crossFadeTime = 0.8f; // the clip time at which the jump back may be left
    float moveFactor;

    void ExcuteState() override;
    void EnterState() override;
    void ExitState() override;
    void InitiateStateName() override;
    void UpdateCurve(const AnimationCurvesManager& curves) override;

private:
    const std::string clip_;
};
