#pragma once

#include "engine/core/Component.h"

#include <nlohmann/json.hpp>

namespace engine {
class GameObject;
}
class EnemyController;
class FightView;
class PlayerController;

// Keeps the tally of one bout in the fight scene (the parries and evasions of each side, as
// the blades of the other side decide them) and, once the result is on screen, writes the bout into the run
// report ("bouts") and, for runs that end with their bout, asks the program to quit a
// moment later. In a championship every round enters the report with its number and
// whether it was the revived replay; the run ends with the championship. Lives on the
// fight camera next to the referee.
class BoutRecorder : public engine::Component {
public:
    // Seconds between the result screen and the end of a run that ends with its bout.
    static constexpr float kQuitDelay = 1.5f;

    // Counts the decisions of every blade below the two fencers.
    void Watch(engine::GameObject* player, engine::GameObject* enemy);
    // Times the opponent's first attack on the bout clock.
    void update() override;
    // The result screen (or the ranking result) is up: the bout enters the report once.
    void ResultShown(bool won, int stars, int gold);
    // A championship's next round (or its revived replay) begins: a new entry to come.
    void NextRound();
    // The recorder of the current fight scene, or nullptr.
    static BoutRecorder* Current();

    // The report entry of the bout as it stands.
    nlohmann::json Summary(bool won, int stars, int gold) const;

    // The player's defences (against the opponent's blade) and the opponent's (against the player's).
    int parries = 0;
    int evasions = 0;
    int enemy_parries = 0;
    int enemy_evasions = 0;
    bool recorded = false;
    // Seconds the clock had run when the opponent first attacked; negative until it does.
    float enemyFirstAttack = -1.f;
    // The player's fencer, whose speeds the entry shows.
    engine::Ref<PlayerController> playerController;
    engine::Ref<EnemyController> enemyController;

private:
    float fencingTime_ = 0.f;
    engine::Routine QuitSoon();
    static const FightView* ChampionshipView();
    // A lost championship round ends the run unless the revive replays it meanwhile.
    engine::Routine QuitUnlessRevived(int revives);
};
