#pragma once

#include "engine/core/Component.h"

#include <memory>
#include <nlohmann/json.hpp>

namespace engine {
class GameObject;
}
class EnemyController;
class FightModel;
class FightView;
class MyTimer;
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
    // Times the opponent's first attack on the bout clock, and its first attack in each
    // exchange.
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
    // The exchanges so far, each from the start at the marks (in a Time bout, which goes on
    // after a touch, from the touch before) to its touch, the clock's end or the bout's:
    // {"wait_seconds": clock seconds to the opponent's first attack in it, or to its end if
    // the opponent never attacked in it, "enemy_attacked", "touch": "player", "enemy" or
    // "none"}. The one still open is not among them.
    nlohmann::json exchanges = nlohmann::json::array();
    // The player's fencer, whose speeds the entry shows.
    engine::Ref<PlayerController> playerController;
    engine::Ref<EnemyController> enemyController;

private:
    float fencingTime_ = 0.f;
    engine::Ref<MyTimer> timer_;
    std::shared_ptr<FightModel> fightModel_;
    // The exchange under way: open, its seconds without an attack so far, whether the
    // opponent began an attack in it, and the scores it started from. After a touch that sends the
    // fencers back to the marks, the next one opens when the clock runs again after its pause.
    bool exchangeOpen_ = false;
    bool awaitingMarks_ = false;
    float exchangeWait_ = 0.f;
    bool exchangeAttacked_ = false;
    bool enemyWasAttacking_ = false;
    int exchangePlayerScore_ = 0;
    int exchangeEnemyScore_ = 0;
    void CloseExchange(int playerScore, int enemyScore);
    // The exchanges with the one under way, as the report shows them.
    nlohmann::json ExchangesSoFar() const;
    engine::Routine QuitSoon();
    static const FightView* ChampionshipView();
    // A lost championship round ends the run unless the revive replays it meanwhile.
    engine::Routine QuitUnlessRevived(int revives);
};
