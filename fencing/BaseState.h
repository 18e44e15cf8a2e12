#pragma once

#include <functional>
#include <string>

class AnimationCurvesManager;
class FencerAnimator;

// A speed curve: normalized clip time to speed factor (scene units per second per unit
// of scale). An empty curve reads 0.
using SpeedCurve = std::function<float(float)>;

// One state of a fencer's machine. A state plays one clip, moves the fencer every physics
// step and publishes three flags: whether it may be left now, whether the fencer's weapon
// may score now, and whether the fencer may be touched now.
class BaseState {
public:
    explicit BaseState(FencerAnimator* animation) : animation(animation) {}
    virtual ~BaseState() = default;
    BaseState(const BaseState&) = delete;
    BaseState& operator=(const BaseState&) = delete;

    bool canChangeState = false;
    bool canGetScore = false;
    bool canBeHit = true;
    SpeedCurve curve;
    std::string stateName;

    virtual void SetAnimationSpeed(float /*extraSpeed*/, float /*modelScale*/) {}
    // One physics step.
    virtual void ExcuteState() = 0;
    virtual void EnterState() {}
    virtual void ExitState() {}
    virtual void InitiateStateName() = 0;
    virtual void UpdateCurve(const AnimationCurvesManager& /*curves*/) {}

    static float Evaluate(const SpeedCurve& c, float t) { return c ? c(t) : 0.f; }

protected:
    // Derived constructors call this last (a virtual call from the base would not reach them).
    void Construct() {
        canBeHit = true;
        InitiateStateName();
    }

    FencerAnimator* animation;
};
