#pragma once

#include "fencing/FSMController.h"

// The reaction game's fencer: it lunges ("AttackSmall", or "AttackBig" with a step when
// there is room ahead) for a crushed attack icon and parries ("Block", or "Retreat" when
// there is room behind) for a crushed defence icon, and plays "Win" or "Lose" at the end.
// Scene data: "leftBorder", "rightBorder" (the x limits of the fencer's moves).
class ReactionAnimator : public FSMController {
public:
    enum class CurState { Attack = 0, AttackMove = 1, Defence = 2, DefenceMove = 3, Idle = 4 };
    static constexpr float kAttackMoveChance = 0.4f;

    float leftBorder = -2.f;
    float rightBorder = 0.f;
    CurState curEnumState = CurState::Idle;
    bool isWinShow = false;

    void declareFields(engine::SceneFields& f) override;
    void awake() override;
    void start() override;
    void fixedUpdate() override;

    void ChangeAttackState();
    void ChangeDefenceState();
    void WinAnimationChange(bool isWin);
    bool IsWinAnimationDone() const;

private:
    void RegisterStates();
    bool finished_ = false;
};
