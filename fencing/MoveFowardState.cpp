/*
 * Steps the fencer forward, first on the small clip and, if the step is still pressed far enough
 * in, on the big one. EnterState either joins a running forward step or starts a new one, and
 * ExcuteState turns the clip time into movement and into permission to leave. The speed ratio
 * starts outside this file's constructor, in SetAnimationSpeed, which therefore has to come before
 * entry.
 */
#include "fencing/MoveFowardState.h"

#include "fencing/AnimationCurvesManager.h"
#include "fencing/FencerAnimator.h"
#include "framework/AnimationName.h"
#include "framework/FSM_Name.h"

#include <cmath>

MoveFowardState::MoveFowardState(FencerAnimator* animation, engine::Transform* transform, bool isPlayer,
                                 const AnimationCurvesManager* curves)
    : MovingState(animation, transform, isPlayer), smallClip_(AnimationName::MoveSmall),
      bigClip_(AnimationName::MoveBig) {
    Construct();
    if (curves) UpdateCurve(*curves);
}

void MoveFowardState::InitiateStateName() {
    stateName = FSM_Name::MoveForward;
}

void MoveFowardState::UpdateCurve(const AnimationCurvesManager& curves) {
    curve = curves.MoveSmall;
    curve_2 = curves.MoveBig;
}

void MoveFowardState::SetAnimationSpeed(float extraSpeed, float modelScale) {
    moveBigAnimationSpeed = 1.f + extraSpeed;
    moveSpeed = (1.f + extraSpeed) * modelScale;
    // An extraSpeed of 0.2 gives 1.26, while the big clip and the movement use 1.2.
    animationSpeedRatio = RoundHundredths(1.0 + 1.3 * static_cast<double>(extraSpeed));
}

void MoveFowardState::EnterState() {
    isPressed = true;
    StartNormalizedTime = animation->GetNormalizedTime(smallClip_);
    if (animation->IsPlaying(smallClip_) && animation->GetSpeed(smallClip_) == animationSpeedRatio) {
        // The running step continues.
        curRound = static_cast<int>(StartNormalizedTime);
        return;
    }
    animation->SetSpeed(smallClip_, animationSpeedRatio);
    animation->CrossFade(smallClip_, 0.1f);
    // A clip cross-faded in while not playing starts from its beginning.
    StartNormalizedTime = animation->GetNormalizedTime(smallClip_);
    // Below round 0, so a fresh step may end once p passes 0.5. A step joined at 2.3 has curRound
    // 2 and must go past 3.5.
    curRound = -1;
}

void MoveFowardState::ExcuteState() {
    if (!isMoveSmall) {
        // Only the part within the current round matters: 1.25 samples the curve at 0.25.
        const float p = std::fmod(animation->GetNormalizedTime(bigClip_), 1.f);
        MoveForward(Evaluate(curve_2, p), moveSpeed);
        return;
    }
    const float T = animation->GetNormalizedTime(smallClip_);
    const float p = std::fmod(T, 1.f);
    // From a start at 0, T = 0.65 turns a held step big. At 0.55 the first test fails, but the
    // second already allows leaving.
    if (T - StartNormalizedTime > moveSmallDetectNormalizedTime && p > moveSmallNormalizedTime && isPressed) {
        animation->SetSpeed(bigClip_, moveBigAnimationSpeed);
        animation->CrossFade(bigClip_, 0.2f);
        // Stays true through the big step, so it can be left at any moment until ExitState.
        canChangeState = true;
        isMoveSmall = false;
    } else if (!animation->IsPlaying(smallClip_) ||
               (p > moveSmallNormalizedTime && curRound < static_cast<int>(T))) {
        canChangeState = true;
    }
    MoveForward(Evaluate(curve, p), moveSpeed);
    KeepSmallStepRunning(T);
}

void MoveFowardState::KeepSmallStepRunning(float T) {
    // Fails when something else stopped the clip or changed its speed; the step is then restored
    // from the last two recorded times. With 0.40 and a change of 0.02 it resumes at 0.42.
    if (animation->IsPlaying(smallClip_) && animation->GetSpeed(smallClip_) == animationSpeedRatio) {
        deltaNormalizedTime = T - lastFrame_Small_NormalizedTime;
        lastFrame_Small_NormalizedTime = T;
    } else {
        animation->SetSpeed(smallClip_, animationSpeedRatio);
        animation->SetNormalizedTime(smallClip_, lastFrame_Small_NormalizedTime + deltaNormalizedTime);
        animation->CrossFade(smallClip_);
    }
}

void MoveFowardState::ExitState() {
    canChangeState = false;
    // Without this the next entry would go straight to the big-step branch.
    isMoveSmall = true;
}
