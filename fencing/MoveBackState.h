/*
 * Declares the backward footwork state, which keeps one curve for the small step and one for the
 * big.
 */
#pragma once

#include "fencing/MovingState.h"

#include <string>

// "MoveBack": the mirror of "MoveForward", with the small step played backwards.
class MoveBackState : public MovingState {
public:
    MoveBackState(FencerAnimator* animation, engine::Transform* transform, bool isPlayer,
                  const AnimationCurvesManager* curves);

    SpeedCurve curve_2; // MoveBig
    bool isPressed = false;
    bool isMoveSmall = true;
    float StartNormalizedTime = 0.f;
    // Whole rounds of the small clip at entry, cut towards zero, or 1 for a fresh step.
    int curRound = 0;
    float lastFrame_Small_NormalizedTime = 0.f;
    float deltaNormalizedTime = 0.f;
    float moveBigAnimationSpeed = 1.f;
    // Compared with a phase falling from 1, so the step may end below this value.
    float moveSmallNormalizedTime = 0.5f;
    // Clip time to cover since entry before a held step turns big.
    float moveSmallDetectNormalizedTime = 0.6f;
    float animationSpeedRatio = 0.f;

    void SetAnimationSpeed(float extraSpeed, float modelScale) override;
    void ExcuteState() override;
    void EnterState() override;
    void ExitState() override;
    void InitiateStateName() override;
    void UpdateCurve(const AnimationCurvesManager& curves) override;

private:
    void KeepSmallStepRunning(float T);
    const std::string smallClip_;
    const std::string bigClip_;
};
