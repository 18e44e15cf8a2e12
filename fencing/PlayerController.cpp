/*
 * Drives the player's fencer from button calls and physics steps. A press changes state at once
 * when the fencer is free, and the step buttons also leave a held flag that StateChanger reads in
 * Idle. Each fixed step starts a pending jump back, then leaves finished states, then runs the FSM
 * base. curEnumState names the kind of state running and is set beside each ChangeState call, so
 * the two must stay in step. Once disabled after a touch, the fencer returns through onEnable, in
 * Idle with its detectors on.
 */
#include "fencing/PlayerController.h"

#include "data/PlayerInfo.h"
#include "data/PlayerPrefsManager.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/resources/Resources.h"
#include "fencing/EnemyController.h"
#include "fencing/FencerAnimator.h"
#include "fencing/FencerReferee.h"
#include "fencing/FencerScoreModel.h"
#include "fencing/IdleState.h"
#include "fencing/MoveBackState.h"
#include "fencing/MoveFowardState.h"
#include "fencing/ScoreDisplayHook.h"
#include "framework/AudioManager.h"
#include "framework/FSM_Name.h"
#include "framework/GameData.h"

GameMode PlayerController::Mode() {
    return GameData::gameMode;
}

FencerController* PlayerController::Opponent() const {
    return enemyController.get();
}

void PlayerController::awake() {
    InitiateFencer(true);
    canPressButton = false;
    moveFowardState = GetState<MoveFowardState>(FSM_Name::MoveForward);
    moveBackState = GetState<MoveBackState>(FSM_Name::MoveBack);
    if (FencerAnimator* a = Animator()) {
        a->AddEventReceiver("PlayAttackEffect", [this] { PlayAttackEffect(); });
        a->AddEventReceiver("PlayMoveBigEffect", [this] { PlayMoveBigEffect(); });
        a->AddEventReceiver("PlayMoveSmallEffect", [this] { PlayMoveSmallEffect(); });
    }
}

void PlayerController::onEnable() {
    curEnumState = CharactorState::Idle;
    ChangeState(FSM_Name::Idle);
    ScoreDetectorsSet(true);
}

void PlayerController::start() {
    moveFowardState = GetState<MoveFowardState>(FSM_Name::MoveForward);
    moveBackState = GetState<MoveBackState>(FSM_Name::MoveBack);
    LookUpBoutParts();
    // A material assigned beforehand is kept; the load also needs a current Resources instance.
    if (engine::Resources::hasCurrent() && !playerMaterial)
        playerMaterial = engine::Resources::current().load<engine::Material>("Materials/PlayerScore");
    ScoreDisplayHook::Show(0, playerMaterial);
    const PlayerInfo& info = PlayerInfo::Instance();
    ApplySpeeds(info.playerMoveSpeed, info.playerAttackSpeed);
}

// A step may be interrupted at any moment, while Idle must first allow it; without an Idle state
// the answer is false.
bool PlayerController::IsNormalState() const {
    if (curEnumState == CharactorState::MoveFoward || curEnumState == CharactorState::MoveBack) return true;
    if (curEnumState != CharactorState::Idle) return false;
    const BaseState* idle = GetState(FSM_Name::Idle);
    return idle && idle->canChangeState;
}

void PlayerController::MoveFowrd(engine::GameObject*, bool isPress) {
    if (canPressButton) {
        if (isPress && IsNormalState()) {
            curEnumState = CharactorState::MoveFoward;
            ChangeState(FSM_Name::MoveForward);
        } else if (!isPress && curEnumState == CharactorState::MoveFoward && moveFowardState) {
            // Release just clears the flag; StateChanger ends the step once the state also allows
            // a change.
            moveFowardState->isPressed = false;
        }
        E_MoveFowardChange.Invoke(isPress);
    }
    // Recorded even while the buttons are locked, since StateChanger starts a step from Idle as
    // long as this is set.
    isMoveFoward = isPress;
}

void PlayerController::MoveBack(engine::GameObject*, bool isPress) {
    if (canPressButton) {
        if (isPress && IsNormalState()) {
            curEnumState = CharactorState::MoveBack;
            ChangeState(FSM_Name::MoveBack);
        } else if (!isPress && curEnumState == CharactorState::MoveBack && moveBackState) {
            moveBackState->isPressed = false;
        }
        E_MoveBackChange.Invoke(isPress);
    }
    isMoveBack = isPress;
}

// Shared path of attack, skill and block. Locked buttons drop the call entirely, event included;
// otherwise the event fires even if the state could not be entered, so it reports the button and
// not the state change.
void PlayerController::ActionControl(CharactorState state, const std::string& stateName, bool tellOpponent,
                                     bool isPress, Void_BoolHandler& event) {
    if (!canPressButton) return;
    if (isPress && IsNormalState() && GetState(stateName)) {
        curEnumState = state;
        ChangeState(stateName);
        if (tellOpponent)
            if (EnemyController* e = enemyController.get()) e->isPlayerAttack = true;
    }
    event.Invoke(isPress);
}

// A non-empty scene name wins over the stored choice: slot 2 looks at sceneSkills[1] first. Slots
// outside 1 to 3 give an empty name.
std::string PlayerController::SkillName(int slot) const {
    if (slot >= 1 && slot <= 3 && !sceneSkills[static_cast<std::size_t>(slot - 1)].empty())
        return sceneSkills[static_cast<std::size_t>(slot - 1)];
    switch (slot) {
    case 1:
        return PlayerPrefsManager::Skill_1_Name();
    case 2:
        return PlayerPrefsManager::Skill_2_Name();
    case 3:
        return PlayerPrefsManager::Skill_3_Name();
    default:
        return std::string();
    }
}

void PlayerController::Attack(engine::GameObject*, bool isPress) {
    ActionControl(CharactorState::Attack, SkillName(1), true, isPress, E_AttackChange);
}

void PlayerController::Skill(engine::GameObject*, bool isPress) {
    ActionControl(CharactorState::Skill, SkillName(2), true, isPress, E_SkillChange);
}

void PlayerController::Block(engine::GameObject*, bool isPress) {
    ActionControl(CharactorState::Block, SkillName(3), false, isPress, E_BlockChange);
}

void PlayerController::GetScore() {
    FencerScoreModel* model = ScoreModel();
    // Without a score model the display shows 0, but the lamp is still lit.
    int score = 0;
    if (model) {
        model->PlayerScore(model->PlayerScore() + 1);
        score = model->PlayerScore();
    }
    ScoreDisplayHook::Show(score, playerMaterial);
    LightScoreLamp(glm::vec3(0.f, 1.f, 0.f));
}

void PlayerController::BackToBaseState() {
    curEnumState = CharactorState::Idle;
    ChangeState(FSM_Name::Idle);
    canGetScore = true;
}

void PlayerController::SetJudgmentUntillJumpBack() {
    FencerReferee* referee = Referee();
    if (referee && referee->IsGameDone()) {
        setEnabled(false);
        referee->SetHasJumpBack();
    }
}

void PlayerController::ResetCharactor() {
    transform().setPosition(bornPoint);
    curEnumState = CharactorState::Idle;
    ChangeState(FSM_Name::Idle);
    SetKinematic(false);
    // A jump back left pending could start on the first fixed step after re-enabling, when the
    // fencer is Idle.
    prepareJumpBack = false;
    setEnabled(false);
}

void PlayerController::ResetDir() {
    isMoveFoward = false;
    isMoveBack = false;
}

void PlayerController::PlayAttackEffect() {
    if (AudioManager* s = AudioManager::Instance()) s->PlayerAttack();
}
void PlayerController::PlayMoveBigEffect() {
    if (AudioManager* s = AudioManager::Instance()) s->PlayerMove(true);
}
void PlayerController::PlayMoveSmallEffect() {
    if (AudioManager* s = AudioManager::Instance()) s->PlayerMove(false);
}

// The order matters: JumpBackStart comes before StateChanger so that a pending jump back claims
// Idle before a held step button can leave it.
void PlayerController::fixedUpdate() {
    LimitVelocity();
    JumpBackStart();
    StateChanger();
    FSMController::fixedUpdate();
}

void PlayerController::JumpBackStart() {
    if (!prepareJumpBack || !curState) return;
    if (isBlockJumpBack) {
        // After a parry the jump back waits just until the current state may be left; it does not
        // need Idle.
        if (curState->canChangeState) {
            curEnumState = CharactorState::JumpBack;
            ChangeState(FSM_Name::BeAttacked);
            prepareJumpBack = false;
        }
        return;
    }
    // After a touch the attack must first finish and StateChanger return to Idle, so the jump back
    // starts on a later fixed step.
    if (curEnumState != CharactorState::Idle) return;
    curEnumState = CharactorState::JumpBack;
    ChangeState(FSM_Name::BeAttacked);
    EnemyController* enemy = enemyController.get();
    if (enemy) {
        enemy->ResetAIData();
        // The touched fencer's jump back is a touch's, whatever it did before.
        enemy->isBlockJumpBack = false;
        enemy->curEnumState = CharactorState::JumpBack;
        enemy->ChangeState(FSM_Name::BeAttacked);
    }
    if (Mode() != GameMode::Time) {
        // Outside Time mode both bodies turn kinematic; ResetCharactor undoes it for this fencer.
        SetKinematic(true);
        if (enemy) enemy->SetKinematic(true);
    }
    prepareJumpBack = false;
}

void PlayerController::StateChanger() {
    if (!curState) return;
    switch (curEnumState) {
    case CharactorState::Idle:
        if (curState->canChangeState) {
            // With both buttons held, forward wins.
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
        // Two conditions must hold: the button is up and the state allows leaving. A missing step
        // state counts as released.
        if (!(moveFowardState && moveFowardState->isPressed) && curState->canChangeState) BackToBaseState();
        break;
    case CharactorState::MoveBack:
        if (!(moveBackState && moveBackState->isPressed) && curState->canChangeState) BackToBaseState();
        break;
    case CharactorState::Block:
        if (curState->canChangeState) BackToBaseState();
        break;
    case CharactorState::Attack:
    case CharactorState::Skill:
        if (curState->canChangeState) {
            // True re-arms the fencer: ScoreDetector clears this flag once an attack has had its
            // outcome, and contacts give nothing until it is set again.
            preventAttackMore = true;
            BackToBaseState();
        }
        break;
    case CharactorState::JumpBack:
        if (!curState->canChangeState) break;
        preventAttackMore = true;
        // After a parried attack the bout goes on: scoring and detectors come back, the buttons
        // stay as they were, and the Idle state is told about it.
        if (isBlockJumpBack) {
            canGetScore = true;
            ScoreDetectorsSet(true);
            if (auto* idle = GetState<IdleState>(FSM_Name::Idle)) idle->isBlockJumpBack = true;
        } else {
            const GameMode mode = Mode();
            // Regular and ChampionShip lock the buttons after a touch, and nothing in this class
            // unlocks them.
            if (mode == GameMode::Regular || mode == GameMode::ChampionShip) canPressButton = false;
            SetJudgmentUntillJumpBack();
            if (mode != GameMode::Time) setEnabled(false);
            canReset = true;
            canGetScore = true;
            ScoreDetectorsSet(true);
        }
        BackToBaseState();
        break;
    }
}
