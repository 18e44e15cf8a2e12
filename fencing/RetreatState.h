/*
 * Declares a clip-driven state whose backward speed follows a curve.
 */
#pragma once

#include "fencing/ClipState.h"

// "Retreat": a jump backwards; the fencer stays touchable.
class RetreatState : public ClipState {
public:
    RetreatState(FencerAnimator* animation, engine::Transform* transform, bool isPlayer,
                 const AnimationCurvesManager* curves);
    // Past this clip time the state may be left although the clip still plays.
    float changeNormalizedTime = 0.9f;

    void ExcuteState() override;
    void InitiateStateName() override;
    void UpdateCurve(const AnimationCurvesManager& curves) override;
};
