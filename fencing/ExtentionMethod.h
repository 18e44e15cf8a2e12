#pragma once

class AnimationCurvesManager;
class FencerAnimator;
class FSMController;

namespace engine {
class Collider;
}

// Builds a fencer's full state set.
class ExtentionMethod {
public:
    ExtentionMethod() = delete;

    // Loads the curve set of the "AnimationCurve" template, finds the fencer's animation
    // player (on its model), its child "DefenceTrigger" and, for the double attacks, its
    // PlayerController (player side) or EnemyController, then registers the fourteen
    // states. "Idle" becomes the current state without its entry action. A fencer without
    // an animation player gets no states (logged).
    static void RegisterAllOfState(FSMController& fsmController, bool isPlayer);
    // The same with the parts given: the animation player, the curve set (may be null: the
    // states then do not move) and the defence trigger (may be null).
    static void RegisterAllOfState(FSMController& fsmController, bool isPlayer, FencerAnimator& animation,
                                   const AnimationCurvesManager* curves, engine::Collider* defenceTrigger);
};
