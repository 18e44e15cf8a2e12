#pragma once

#include "fencing/ClipState.h"

// "AttackSmall": the lunge; scores from 0.35 of its clip, may be left after 0.7.
class AttackState_1 : public ClipState {
public:
    AttackState_1(FencerAnimator* animation, engine::Transform* transform, bool isPlayer,
                  const AnimationCurvesManager* curves);
    float moveEndNormalizedTime = 0.35f;

    void ExcuteState() override;
    void InitiateStateName() override;
    void UpdateCurve(const AnimationCurvesManager& curves) override;
};
