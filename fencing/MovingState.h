#pragma once

#include "fencing/BaseState.h"

namespace engine {
class Transform;
}

// A state that slides the fencer along the piste (world x). Forward is +x for a
// player-side fencer and -x for an opponent.
class MovingState : public BaseState {
public:
    MovingState(FencerAnimator* animation, engine::Transform* transform, bool isPlayer)
        : BaseState(animation), transform(transform), isPlayer(isPlayer) {}

    engine::Transform* transform;
    bool isPlayer;
    float moveSpeed = 1.f;

    // Rounds to two decimals in double precision, halves to even.
    static float RoundHundredths(double value);

protected:
    // Moves by direction x curve value x speed x physics step length.
    void MoveForward(float curveValue, float speed) const { Move(1.f, curveValue, speed); }
    void MoveBackward(float curveValue, float speed) const { Move(-1.f, curveValue, speed); }
    void Move(float direction, float curveValue, float speed) const;
    float ForwardSign() const { return isPlayer ? 1.f : -1.f; }
};
