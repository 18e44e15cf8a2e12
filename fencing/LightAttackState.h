#pragma once

#include "fencing/ClipState.h"

// "LightAttack": a quick thrust on the spot; scores in 0.14-0.57 of its clip.
class LightAttackState : public ClipState {
public:
    explicit LightAttackState(FencerAnimator* animation);

    // Only the clip's speed follows the fencer's factor: the state does not move.
    void SetAnimationSpeed(float extraSpeed, float modelScale) override;
    void ExcuteState() override;
    void InitiateStateName() override;
};
