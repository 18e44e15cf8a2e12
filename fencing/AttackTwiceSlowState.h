/*
 * Replaces the step, name and curve of AttackTwiceState but inherits its ExitState, which readies
 * the once-per-attack re-arm for the next entry.
 */
#pragma once

#include "fencing/AttackTwiceState.h"

// "AttackTwice_Slow": the slower double attack, scoring in 0.19-0.32 and 0.61-0.81.
class AttackTwiceSlowState : public AttackTwiceState {
public:
    AttackTwiceSlowState(FencerAnimator* animation, engine::Transform* transform, bool isPlayer,
                         const AnimationCurvesManager* curves, FencerController* owner);

    void ExcuteState() override;
    void InitiateStateName() override;
    void UpdateCurve(const AnimationCurvesManager& curves) override;
};
