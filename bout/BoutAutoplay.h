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

// A bot on the player's side of a bout that presses the fight's on-screen controls
// ("Player_Control_Panel/..._Button") through the same path as a finger or a key, like a
// fair human: it acts on what it saw a reaction time ago, closes in and attacks in range,
// backs off when crowded and blocks the opponent's attacks now and then. Its choices come
// from the game's random generator, so a run is the same for the same seed.
//
// Scene data: "reactionTime" (0.2 s), "attackRange" (2.4), "tooClose" (1.2),
// "defendChance" (0.55), "attackChance" (2.5 per second in range).
class BoutAutoplay : public engine::Component {
public:
    // The controls, in the order of Action (None has none).
    enum Action { None = 0, Forward = 1, Back = 2, AttackAction = 3, SkillAction = 4, BlockAction = 5 };

    // What the bot sees of the bout at one moment.
    struct Observation {
        double time = 0.0;
        float distance = 0.f;
        bool enemyAttacking = false;
        int enemyAttackSerial = 0; // changes with every new attack of the opponent
    };

    void configure(const engine::SceneData& data) override;
    // The fencers and the panel of the five controls.
    void Bind(PlayerController* player, EnemyController* enemy, engine::Transform* controlPanel);
    void update() override;
    void onDisable() override;

    // The decision for a (delayed) observation, given uniform draws u1, u2 in [0, 1] and
    // the frame time; newAttack is an attack not yet answered.
    Action Decide(const Observation& seen, bool newAttack, float u1, float u2, float dt) const;
    // The control pressed for an action ("Foward_Button", ...); empty for None.
    static std::string ControlName(Action action);

    float reactionTime = 0.2f;
    float attackRange = 2.4f;
    float tooClose = 1.2f;
    float defendChance = 0.4f;
    float attackChance = 2.5f;

    int presses = 0;

private:
    Observation Observe() const;
    void Press(Action action);
    void ReleaseHeld();

    engine::Ref<PlayerController> player_;
    engine::Ref<EnemyController> enemy_;
    std::array<engine::Ref<engine::GameObject>, 6> controls_{};
    std::array<Observation, 64> history_{};
    std::size_t head_ = 0;
    std::size_t count_ = 0;
    int lastAnsweredSerial_ = 0;
    int enemySerial_ = 0;
    bool enemyWasAttacking_ = false;
    Action held_ = None;
    int holdFrames_ = 0;
};
