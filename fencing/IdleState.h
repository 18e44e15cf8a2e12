#pragma once

#include "fencing/BaseState.h"

// "Idle": stands; may be left after 0.1 s (0.3 s after a parried attack).
class IdleState : public BaseState {
public:
    explicit IdleState(FencerAnimator* animation);

    float time = 0.f;
    bool isBlockJumpBack = false;
    float blockTime = 0.3f;

    void ExcuteState() override;
    void EnterState() override;
    void ExitState() override;
    void InitiateStateName() override;
};
