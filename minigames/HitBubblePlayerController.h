#pragma once

#include "engine/core/Object.h"
#include "fencing/FSMController.h"
#include "framework/CharactorState.h"

namespace engine {
class Rigidbody;
}

class FencerAnimator;
class MoveBackState;
class MoveFowardState;

// The bubble game's fencer: steps forward and back while its controls are held and lunges
// ("AttackSmall") on the attack control. It runs the full state set of every fencer, at a
// slower animation speed, and plays "Win" or "Lose" when the game ends.
class HitBubblePlayerController : public FSMController {
public:
    static constexpr float kAnimationSpeed = 0.3f;

    bool isMoveFoward = false;
    bool isMoveBack = false;
    CharactorState curEnumState = CharactorState::Idle;
    MoveFowardState* moveFowardState = nullptr;
    MoveBackState* moveBackState = nullptr;
    engine::Ref<engine::Rigidbody> myRigidBody;
    bool isWin = false;

    void awake() override;
    void start() override;
    void fixedUpdate() override;

    // A command is taken while stepping, or in Idle once the state may be left.
    bool CanTakeCommand() const;
    void MoveFowardMethod(bool isPressed);
    void MoveBackMethod(bool isPressed);
    void AttackMethod(bool isPressed);

    // The end of the game: cross-fades to "Win" or "Lose"; the fencer takes no more
    // commands and its states stop.
    void WinAnimationChange(bool isWin);
    // The end clip has played (its normalized time is 0 or above 0.9).
    bool IsWinAnimationDone() const;
    bool IsFinished() const { return finished_; }

    void PlayMoveBigEffect();
    void PlayMoveSmallEffect();
    void PlayAttackEffect();
    // The clip events of a mini-game fencer's steps and lunges play the player's sounds.
    static void AttachPlayerSounds(FencerAnimator& animator);

private:
    bool Changeable() const { return curState && curState->canChangeState; }
    void ToIdle();
    bool finished_ = false;
};
