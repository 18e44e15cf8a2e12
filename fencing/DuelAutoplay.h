#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <array>

class EnemyController;
class PlayerController;

// A bot that plays the player's side of a duel through the same control operations as
// the on-screen buttons, like a fair human: it acts on what it saw a reaction time ago,
// closes in and attacks in range, backs off when crowded and tries to parry the
// opponent's lunges. Its choices come from the game's random generator.
// Scene data: "reactionTime" (0.2 s), "attackRange" (2.3), "defendChance" (0.6),
// "attackChance" per second in range (2.5).
class DuelAutoplay : public engine::Component {
public:
    engine::Ref<PlayerController> player;
    engine::Ref<EnemyController> enemy;
    float reactionTime = 0.2f;
    float attackRange = 2.3f;
    float tooClose = 1.2f;
    float defendChance = 0.6f;
    float attackChance = 2.5f;

    // What the bot sees of the bout at one moment.
    struct Observation {
        double time = 0.0;
        float distance = 0.f;
        bool enemyAttacking = false; // the opponent has started an attack
        int enemyAttackSerial = 0;   // changes with every new attack
    };

    // What it does about one observation: the control to press (0 none, 1 forward, 2 back,
    // 3 attack, 4 skill, 5 block).
    enum Action { None = 0, Forward = 1, Back = 2, AttackAction = 3, SkillAction = 4, BlockAction = 5 };
    // The bot's decision for a (delayed) observation, given uniform draws u1, u2 in [0, 1]
    // and the frame time.
    Action Decide(const Observation& seen, bool newAttack, float u1, float u2, float dt) const;

    void configure(const engine::SceneData& data) override;
    void update() override;

private:
    void Press(Action action);
    void ReleaseHeld();
    Observation Observe() const;
    std::array<Observation, 64> history_{};
    std::size_t head_ = 0;
    std::size_t count_ = 0;
    int lastDefendedSerial_ = 0;
    int enemySerial_ = 0;
    bool enemyWasAttacking_ = false;
    Action held_ = None;
    int holdFrames_ = 0;
};
