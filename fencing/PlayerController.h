#pragma once

#include "fencing/FencerController.h"
#include "framework/GameMode.h"
#include "framework/Void_BoolHandler.h"

#include <array>
#include <memory>
#include <string>

namespace engine {
class GameObject;
class Material;
} // namespace engine

class EnemyController;
class MoveBackState;
class MoveFowardState;

// The player's fencer: turns the five on-screen controls into state changes, leaves
// finished states, runs the jump back after touches and parried attacks, counts the
// player's touches and lights the player's score lamp.
class PlayerController : public FencerController {
public:
    std::shared_ptr<engine::Material> playerMaterial;
    engine::Ref<EnemyController> enemyController;
    bool canPressButton = false;
    MoveFowardState* moveFowardState = nullptr;
    MoveBackState* moveBackState = nullptr;
    bool isMoveFoward = false;
    bool isMoveBack = false;
    // The state names of the attack, skill and block controls when the scene chooses the
    // skill set itself (the development duel); an empty name means the stored choice
    // (`Skill_1_Name`..`Skill_3_Name`), read at every press.
    std::array<std::string, 3> sceneSkills;

    Void_BoolHandler E_MoveFowardChange;
    Void_BoolHandler E_MoveBackChange;
    Void_BoolHandler E_AttackChange;
    Void_BoolHandler E_SkillChange;
    Void_BoolHandler E_BlockChange;

    // The five controls; `control` is the pressed control object (may be null when a bot
    // or a test drives them), `isPress` true on press and false on release.
    void MoveFowrd(engine::GameObject* control, bool isPress);
    void MoveBack(engine::GameObject* control, bool isPress);
    void Attack(engine::GameObject* control, bool isPress);
    void Skill(engine::GameObject* control, bool isPress);
    void Block(engine::GameObject* control, bool isPress);

    // The state entered by the attack (1), skill (2) or block (3) control.
    std::string SkillName(int slot) const;

    // The fencer is free: stepping, or idle long enough to leave it.
    bool IsNormalState() const;
    bool CanClickMove() const { return IsNormalState(); }

    void GetScore() override;
    void BackToBaseState();
    void SetJudgmentUntillJumpBack();
    void ResetCharactor();
    void ResetDir();
    void PlayAttackEffect();
    void PlayMoveBigEffect();
    void PlayMoveSmallEffect();

    FencerController* Opponent() const override;
    bool IsPlayerSide() const override { return true; }

    void awake() override;
    void onEnable() override;
    void start() override;
    void fixedUpdate() override;

private:
    void ActionControl(CharactorState state, const std::string& stateName, bool tellOpponent, bool isPress,
                       Void_BoolHandler& event);
    void JumpBackStart();
    void StateChanger();
    static GameMode Mode();
};
