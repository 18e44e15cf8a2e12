#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <array>
#include <string>

namespace engine {
class GameObject;
class Transform;
} // namespace engine

class EnemyController;
class PlayerController;

// A bot that plays the player's side of a duel or a bout through the same control
// operations as the on-screen buttons, like a fair human: it acts on what it saw a reaction time ago,
// closes in, and once in range either lunges at once or steps back out of reach (it never
// stands still within the opponent's reach), backs off when crowded, and answers the
// opponent's lunges with the block control (whatever state that control holds: a parry, a
// parry with riposte or an evasion) or, when it does not block, with a step back. A step is
// held until the bot sees the distance it aims for (in: its attack range; out: "backTo"), or
// sees an attack it has not answered yet, or "maxStepTime" has passed; so faster footwork
// brings it in and out sooner, and a faster attack lands sooner. Its choices come from the
// game's random generator.
// Scene data: "reactionTime" (0.2 s), "attackRange" (2.3), "tooClose" (1.2), "backTo" (2.8),
// "maxStepTime" (4 s),
// "defendChance" (0.6), "lungeChance" on coming into range (0.6), "lungeSpeed" (3: the
// opponent's speed towards the player, units per second, that reads as a lunge),
// "closeReach" (1.6: closer than this any attack of the opponent is a threat at once; a
// lungeSpeed of 0 makes every attack a threat).
// Bound to a control panel ("Player_Control_Panel"), it presses the panel's buttons through
// the interface, as a finger or a key would; otherwise it calls the controller's control
// operations directly.
class AutoplayBot : public engine::Component {
public:
    engine::Ref<PlayerController> player;
    engine::Ref<EnemyController> enemy;
    float reactionTime = 0.2f;
    float attackRange = 2.3f;
    float tooClose = 1.2f;
    float defendChance = 0.6f;
    float lungeChance = 0.6f;
    float lungeSpeed = 3.f;
    float closeReach = 1.6f;
    float backTo = 2.8f;
    float maxStepTime = 4.f;

    // What the bot sees of the bout at one moment.
    struct Observation {
        double time = 0.0;
        float distance = 0.f;
        bool enemyAttacking = false; // the opponent is in one of its attacks
        float enemyClosing = 0.f;    // the opponent's speed towards the player
        int enemyAttackSerial = 0;   // changes with every new attack
    };

    // What it does about one observation: the control to press (0 none, 1 forward, 2 back,
    // 3 attack, 4 skill, 5 block).
    enum Action { None = 0, Forward = 1, Back = 2, AttackAction = 3, SkillAction = 4, BlockAction = 5 };
    // The opponent's attack in this observation is coming at the player: it lunges, or it
    // was started within reach.
    bool IsThreat(const Observation& seen) const;
    // The bot's decision for a (delayed) observation, given whether it shows a threat not
    // answered yet and uniform draws u1, u2 in [0, 1].
    Action Decide(const Observation& seen, bool newThreat, float u1, float u2) const;
    // Whether a step held for `heldFor` seconds goes on, given a (delayed) observation and
    // whether it shows a threat not answered yet: it stops at the distance it aims for.
    bool KeepStepping(Action step, const Observation& seen, bool newThreat, float heldFor) const;

    void declareFields(engine::SceneFields& f) override;
    void update() override;
    void onDisable() override;

    // The fencers, and the panel whose buttons to press (nullptr: call the operations).
    void Bind(PlayerController* player, EnemyController* enemy, engine::Transform* controlPanel);
    // The button pressed for an action ("Foward_Button", ...); empty for None.
    static std::string ControlName(Action action);
    int presses = 0;

private:
    void PressOperation(Action action, bool pressed);
    void Press(Action action);
    void ReleaseHeld();
    Observation Observe(float dt);
    // The newest observation at least a reaction time old (nullptr: none yet).
    const Observation* Seen() const;
    std::array<Observation, 64> history_{};
    std::size_t head_ = 0;
    std::size_t count_ = 0;
    int lastAnsweredSerial_ = 0;
    int enemySerial_ = 0;
    bool enemyWasAttacking_ = false;
    bool hasLastEnemyX_ = false;
    float lastEnemyX_ = 0.f;
    Action held_ = None;
    int holdFrames_ = 0;
    double heldSince_ = 0.0;
    bool useControls_ = false;
    std::array<engine::Ref<engine::GameObject>, 6> controls_{};
};
