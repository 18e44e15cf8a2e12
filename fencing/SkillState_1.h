#pragma once

#include "fencing/ClipState.h"

// "AttackBig": the heavier attack; moves until 0.78 of its clip, scores after 0.53.
class SkillState_1 : public ClipState {
public:
    SkillState_1(FencerAnimator* animation, engine::Transform* transform, bool isPlayer,
                 const AnimationCurvesManager* curves);
    float MoveLastNormalizedTime = 0.78f;
    float AttackNormalizedTime = 0.53f;

    void ExcuteState() override;
    void InitiateStateName() override;
    void UpdateCurve(const AnimationCurvesManager& curves) override;
};
