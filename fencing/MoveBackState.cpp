/*
 * Steps the fencer backward on a reversed small step that can grow into a big one. EnterState
 * joins a reversed step already running or starts one; ExcuteState then reads the clip time,
 * decides whether the state may be left, moves the fencer and keeps the clip alive.
 * SetAnimationSpeed must run before the first entry, because the small clip's speed ratio is 0
 * until then.
 */
#include "fencing/MoveBackState.h"

#include "fencing/AnimationCurvesManager.h"
#include "fencing/FencerAnimator.h"
#include "framework/AnimationName.h"
#include "framework/FSM_Name.h"

#include <cmath>

MoveBackState::MoveBackState(FencerAnimator* animation, engine::Transform* transform, bool isPlayer,
                             const AnimationCurvesManager* curves)
    : MovingState(animation, transform, isPlayer), smallClip_(AnimationName::MoveSmall),
      bigClip_(AnimationName::MoveBig) {
    Construct();
    if (curves) UpdateCurve(*curves);
}

void MoveBackState::InitiateStateName() {
    stateName = FSM_Name::MoveBack;
}

void MoveBackState::UpdateCurve(const AnimationCurvesManager& curves) {
    curve = curves.MoveSmall;
    curve_2 = curves.MoveBig;
}

void MoveBackState::SetAnimationSpeed(float extraSpeed, float modelScale) {
    moveBigAnimationSpeed = 1.f + extraSpeed;
    moveSpeed = (1.f + extraSpeed) * modelScale;
    // An extraSpeed of 0.2 gives 1.5 here, and 1.2 for the big clip.
    animationSpeedRatio = RoundHundredths(static_cast<double>(extraSpeed) + 1.3);
}

void MoveBackState::EnterState() {
    isPressed = true;
    StartNormalizedTime = animation->GetNormalizedTime(smallClip_);
    // The negative speed tells a backward step from a forward one, which uses the same clip.
    if (animation->IsPlaying(smallClip_) && animation->GetSpeed(smallClip_) == -animationSpeedRatio) {
        curRound = static_cast<int>(StartNormalizedTime); // towards zero
        return;
    }
    animation->SetSpeed(smallClip_, -animationSpeedRatio);
    animation->CrossFade(smallClip_, 0.1f);
    StartNormalizedTime = animation->GetNormalizedTime(smallClip_);
    // Lets a fresh step end in its first round: at T = -0.55, a is 0.45 and 0 < 1. A step joined
    // at -2.3 has curRound -2 and must go past -3.5.
    curRound = 1;
}

void MoveBackState::ExcuteState() {
    if (!isMoveSmall) {
        // The time is negative here: -1.25 leaves -0.25, and the sign is turned to sample the
        // curve at 0.25.
        const float p = std::fmod(animation->GetNormalizedTime(bigClip_), 1.f); // sign kept
        MoveBackward(Evaluate(curve_2, -p), moveSpeed);
        return;
    }
    const float T = animation->GetNormalizedTime(smallClip_);
    const float a = std::fmod(T, 1.f) + 1.f; // runs from 1 down towards 0 while T runs from 0 to -1
    // From a start at 0, T = -0.65 has covered 0.65 and a is 0.35, so a held step turns big. The
    // next calls take the branch at the top until ExitState.
    if (StartNormalizedTime - T > moveSmallDetectNormalizedTime && a < moveSmallNormalizedTime && isPressed) {
        animation->SetSpeed(bigClip_, -moveBigAnimationSpeed);
        animation->CrossFade(bigClip_, 0.2f);
        canChangeState = true;
        isMoveSmall = false;
    } else if (!animation->IsPlaying(smallClip_) ||
               (a < moveSmallNormalizedTime && static_cast<int>(T) < curRound)) {
        canChangeState = true;
    }
    MoveBackward(Evaluate(curve, T), moveSpeed);
    KeepSmallStepRunning(T);
}

void MoveBackState::KeepSmallStepRunning(float T) {
    if (animation->IsPlaying(smallClip_) && animation->GetSpeed(smallClip_) == -animationSpeedRatio) {
        deltaNormalizedTime = T - lastFrame_Small_NormalizedTime;
        lastFrame_Small_NormalizedTime = T;
    } else {
        animation->SetSpeed(smallClip_, -animationSpeedRatio);
        // Resumes where the clip would have been: a last time of -0.40 and a last change of -0.02
        // give -0.42, so the step does not jump back to its start.
        animation->SetNormalizedTime(smallClip_, lastFrame_Small_NormalizedTime + deltaNormalizedTime);
        animation->CrossFade(smallClip_);
    }
}

void MoveBackState::ExitState() {
    canChangeState = false;
    // The next entry must begin with the small step again.
    isMoveSmall = true;
}
