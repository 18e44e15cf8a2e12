/*
 * Turns held and tapped controls into the states of the fencer's state machine. The press methods
 * change state at once when a command can be taken and otherwise only remember a held step, which
 * fixedUpdate picks up when Idle may be left. curEnumState mirrors the running state and has to be
 * set with each ChangeState, as the bubbles and the autoplay bot read it. WinAnimationChange ends
 * all this for good.
 */
#include "minigames/HitBubblePlayerController.h"

#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "fencing/ExtentionMethod.h"
#include "fencing/FencerAnimator.h"
#include "fencing/MoveBackState.h"
#include "fencing/MoveFowardState.h"
#include "framework/AudioManager.h"
#include "framework/FSM_Name.h"

// The states must be registered before they are looked up. Either pointer may be null, so the
// release branches below test them.
void HitBubblePlayerController::awake() {
    if (stateDic.empty()) ExtentionMethod::RegisterAllOfState(*this, true);
    moveFowardState = GetState<MoveFowardState>(FSM_Name::MoveForward);
    moveBackState = GetState<MoveBackState>(FSM_Name::MoveBack);
    if (FencerAnimator* a = Animator()) AttachPlayerSounds(*a);
}

// The receivers capture nothing and look up the AudioManager when the clip event fires, so they
// depend neither on this fencer nor on when the audio is set up.
void HitBubblePlayerController::AttachPlayerSounds(FencerAnimator& animator) {
    animator.AddEventReceiver("PlayAttackEffect", [] {
        if (AudioManager* audio = AudioManager::Instance()) audio->PlayerAttack();
    });
    animator.AddEventReceiver("PlayMoveBigEffect", [] {
        if (AudioManager* audio = AudioManager::Instance()) audio->PlayerMove(true);
    });
    animator.AddEventReceiver("PlayMoveSmallEffect", [] {
        if (AudioManager* audio = AudioManager::Instance()) audio->PlayerMove(false);
    });
}

void HitBubblePlayerController::start() {
    myRigidBody.reset(getComponent<engine::Rigidbody>());
    const float modelScale = transform().localScale().x;
    for (BaseState* s : States())
        s->SetAnimationSpeed(kAnimationSpeed, modelScale);
}

// A step can be broken off at any moment, even by the same command again. A lunge cannot: Attack
// is refused here until fixedUpdate has returned the fencer to Idle.
bool HitBubblePlayerController::CanTakeCommand() const {
    if (finished_ || !curState) return false;
    if (curEnumState == CharactorState::MoveFoward || curEnumState == CharactorState::MoveBack) return true;
    return curEnumState == CharactorState::Idle && Changeable();
}

// A release does not leave the state; it tells the step that the control is up, and fixedUpdate
// goes to Idle once the state allows it. The flag is stored even when the press was refused, so a
// step held during a lunge begins afterwards.
void HitBubblePlayerController::MoveFowardMethod(bool isPressed) {
    if (isPressed && CanTakeCommand()) {
        curEnumState = CharactorState::MoveFoward;
        ChangeState(FSM_Name::MoveForward);
    } else if (!isPressed && curEnumState == CharactorState::MoveFoward && moveFowardState) {
        moveFowardState->isPressed = false;
    }
    isMoveFoward = isPressed;
}

// Pressing back while forward is held switches directly. When back is released, the fencer passes
// through Idle and steps forward again, because isMoveFoward is still set.
void HitBubblePlayerController::MoveBackMethod(bool isPressed) {
    if (isPressed && CanTakeCommand()) {
        curEnumState = CharactorState::MoveBack;
        ChangeState(FSM_Name::MoveBack);
    } else if (!isPressed && curEnumState == CharactorState::MoveBack && moveBackState) {
        moveBackState->isPressed = false;
    }
    isMoveBack = isPressed;
}

void HitBubblePlayerController::AttackMethod(bool isPressed) {
    // Unlike a step, a refused lunge is forgotten, and a release means nothing because the lunge
    // runs to its end.
    if (!isPressed || !CanTakeCommand()) return;
    curEnumState = CharactorState::Attack;
    ChangeState(FSM_Name::AttackSmall);
}

void HitBubblePlayerController::ToIdle() {
    curEnumState = CharactorState::Idle;
    ChangeState(FSM_Name::Idle);
}

void HitBubblePlayerController::fixedUpdate() {
    if (!finished_) {
        // The state runs first, so the switch below judges canChangeState as this step left it. At
        // most one change is made per fixed step.
        StateExcute();
        switch (curEnumState) {
        case CharactorState::Attack:
            if (Changeable()) ToIdle();
            break;
        case CharactorState::Idle:
            if (Changeable()) {
                // With both controls held, forward wins.
                if (isMoveFoward) {
                    curEnumState = CharactorState::MoveFoward;
                    ChangeState(FSM_Name::MoveForward);
                } else if (isMoveBack) {
                    curEnumState = CharactorState::MoveBack;
                    ChangeState(FSM_Name::MoveBack);
                }
            }
            break;
        case CharactorState::MoveFoward:
            if (Changeable() && !isMoveFoward) ToIdle();
            break;
        case CharactorState::MoveBack:
            if (Changeable() && !isMoveBack) ToIdle();
            break;
        default:
            break;
        }
    }
    // Done on each fixed step, even after the game has ended, so velocity picked up from contacts
    // does not make the fencer drift.
    if (engine::Rigidbody* rb = myRigidBody.get()) rb->setVelocity(glm::vec3(0.f));
}

// Setting finished_ stops the state updates, so no state can replace the end clip, and clearing
// the flags drops any step still held.
void HitBubblePlayerController::WinAnimationChange(bool win) {
    isWin = win;
    finished_ = true;
    isMoveFoward = isMoveBack = false;
    if (FencerAnimator* a = Animator()) a->CrossFade(win ? "Win" : "Lose", 0.2f);
}

// Without an animator the answer is true, so the manager's wait for the end clip cannot go on for
// ever. A time of 0 counts as done for the same reason.
bool HitBubblePlayerController::IsWinAnimationDone() const {
    const FencerAnimator* a = Animator();
    if (!a) return true;
    const float t = a->GetNormalizedTime(isWin ? "Win" : "Lose");
    return t == 0.f || t > 0.9f;
}

void HitBubblePlayerController::PlayMoveBigEffect() {
    if (AudioManager* audio = AudioManager::Instance()) audio->PlayerMove(true);
}
void HitBubblePlayerController::PlayMoveSmallEffect() {
    if (AudioManager* audio = AudioManager::Instance()) audio->PlayerMove(false);
}
void HitBubblePlayerController::PlayAttackEffect() {
    if (AudioManager* audio = AudioManager::Instance()) audio->PlayerAttack();
}
