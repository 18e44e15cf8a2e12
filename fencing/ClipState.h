#pragma once

#include "fencing/MovingState.h"

#include <string>

// Common shape of the attack family, "Retreat" and "Evade_Reactive": one clip,
// cross-faded in over 0.2 s unless it already plays, its speed and the move speed set
// from the fencer's factor.
class ClipState : public MovingState {
public:
    ClipState(FencerAnimator* animation, engine::Transform* transform, bool isPlayer, std::string clip);

    const std::string& clipName() const { return clip_; }

    // clip speed := 1 + extraSpeed; moveSpeed := (1 + extraSpeed) x modelScale.
    void SetAnimationSpeed(float extraSpeed, float modelScale) override;
    void EnterState() override;
    void ExitState() override;

protected:
    float ClipTime() const;
    bool ClipPlaying() const;
    const std::string clip_;
};
