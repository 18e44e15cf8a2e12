#pragma once

#include "fencing/ClipState.h"

class FencerController;

// "AttackTwice": two blade actions, scoring in 0.2-0.32 and 0.59-0.82 of the clip; the
// second window re-arms the owner's preventAttackMore so it may still touch.
class AttackTwiceState : public ClipState {
public:
    AttackTwiceState(FencerAnimator* animation, engine::Transform* transform, bool isPlayer,
                     const AnimationCurvesManager* curves, FencerController* owner);

    bool hasResetPreventAttackMore = false;
    // The owning PlayerController or EnemyController; empty for a demonstration fencer.
    FencerController* owner;

    void ExcuteState() override;
    void ExitState() override;
    void InitiateStateName() override;
    void UpdateCurve(const AnimationCurvesManager& curves) override;

protected:
    AttackTwiceState(FencerAnimator* animation, engine::Transform* transform, bool isPlayer,
                     FencerController* owner, std::string clip);
    // The flag windows: first action [firstStart, firstEnd), pause, second action
    // [secondStart, secondEnd), then the state ends.
    struct Windows {
        float firstStart, firstEnd, secondStart, secondEnd;
    };
    void RunWindows(const Windows& w, bool slowStart);
    void RearmOwner();
};
