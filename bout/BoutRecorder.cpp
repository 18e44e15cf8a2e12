/*
 * Gathers a bout's parries, evasions and exchanges and appends them as one JSON entry to the run
 * report. Watch hooks the blades of both fencers, update follows the clock, the scores and the
 * opponent's state, and ResultShown writes the entry that Summary builds. The recorded flag lets
 * one entry through until NextRound clears it. When LaunchOptions::quitAfterBout is set,
 * ResultShown also starts the routine that ends the program.
 */
#include "bout/BoutRecorder.h"

#include "bout/FightModel.h"
#include "bout/FightView.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/RunReport.h"
#include "engine/core/Time.h"
#include "fencing/EnemyController.h"
#include "fencing/FencerAnimator.h"
#include "fencing/PlayerController.h"
#include "fencing/ScoreDetector.h"
#include "framework/FSM_Name.h"
#include "framework/GameData.h"
#include "framework/GameManager.h"
#include "framework/LaunchOptions.h"
#include "framework/MVCName.h"
#include "framework/MVC_MainController.h"
#include "framework/MyTimer.h"

#include <algorithm>
#include <cmath>
#include <string>

void BoutRecorder::Watch(engine::GameObject* player, engine::GameObject* enemy) {
    // The handlers added below are not removed here, so they reach the recorder through a Ref and
    // do nothing once it yields null.
    engine::Ref<BoutRecorder> self(this);
    playerController = player ? player->getComponent<PlayerController>() : nullptr;
    enemyController = enemy ? enemy->getComponent<EnemyController>() : nullptr;
    // A blade's parried or evaded attack is the other side's defence.
    for (engine::GameObject* attacker : {player, enemy}) {
        if (!attacker) continue;
        const bool byPlayer = attacker == player;
        for (ScoreDetector* detector : attacker->getComponentsInChildren<ScoreDetector>(true)) {
            detector->E_Decision.Add([self, byPlayer](DetectOutcome outcome) {
                BoutRecorder* r = self.get();
                if (!r) return;
                const bool parried =
                    outcome == DetectOutcome::Parry || outcome == DetectOutcome::ParryRiposte;
                const bool evaded = outcome == DetectOutcome::Evaded;
                if (parried) ++(byPlayer ? r->enemy_parries : r->parries);
                if (evaded) ++(byPlayer ? r->enemy_evasions : r->evasions);
            });
        }
    }
}

void BoutRecorder::update() {
    // The bout's clock and score model, looked up once they are there rather than every frame.
    if (!timer_) timer_ = getComponent<MyTimer>();
    const MyTimer* timer = timer_.get();
    const EnemyController* enemy = enemyController.get();
    if (!timer || !enemy) return;
    if (!fightModel_) fightModel_ = MVC_MainController::Instance().GetModel<FightModel>(MVCName::FightUI);
    const FightModel* model = fightModel_.get();
    const int playerScore = model ? model->PlayerScore() : 0;
    const int enemyScore = model ? model->EnemyScore() : 0;
    // Compares with the scores stored when the exchange opened or last closed, so a touch shows up
    // as a difference from that baseline.
    const bool scored = exchangePlayerScore_ != playerScore || exchangeEnemyScore_ != enemyScore;
    if (timer->isPause) {
        // A pause ends the exchange under way; the clock runs again with the fencers at the marks.
        if (exchangeOpen_) CloseExchange(playerScore, enemyScore);
        // After a touch outside Time mode, update opens no new exchange until a paused clock has
        // cleared this flag.
        awaitingMarks_ = false;
        enemyWasAttacking_ = false;
        return;
    }
    const float dt = engine::Time::deltaTime();
    const bool attacking =
        enemy->curEnumState == CharactorState::Attack || enemy->curEnumState == CharactorState::Skill;
    // Opening takes the present scores as the baseline, and the touch check is skipped for that
    // frame.
    if (!exchangeOpen_ && !awaitingMarks_) {
        exchangeOpen_ = true;
        exchangeWait_ = 0.f;
        exchangeAttacked_ = false;
        exchangePlayerScore_ = playerScore;
        exchangeEnemyScore_ = enemyScore;
    } else if (exchangeOpen_ && scored) {
        CloseExchange(playerScore, enemyScore);
        // Only a Time bout fences on from where the touch left the fencers.
        awaitingMarks_ = GameData::gameMode != GameMode::Time;
    }
    // An attack still under way from the exchange before is not this exchange's.
    if (exchangeOpen_ && !exchangeAttacked_) {
        // The wait grows up to and including the frame in which the opponent's attack starts. If
        // no attack comes, it covers the whole exchange.
        exchangeWait_ += dt;
        exchangeAttacked_ = attacking && !enemyWasAttacking_;
    }
    // Has to follow the check above, which needs the previous frame's value to tell a new attack
    // from one already running.
    enemyWasAttacking_ = attacking;
    // A negative value means no attack has been seen yet. Until then fencingTime_ adds up the
    // frames with a running clock, so pauses don't count.
    if (enemyFirstAttack >= 0.f) return;
    fencingTime_ += dt;
    if (attacking) enemyFirstAttack = fencingTime_;
}

void BoutRecorder::CloseExchange(int playerScore, int enemyScore) {
    const char* touch = "none";
    // The player's score is compared first: if both scores changed since the baseline, the touch
    // is put down to the player. With no change, as when a pause ends the exchange, it stays
    // "none".
    if (playerScore != exchangePlayerScore_)
        touch = "player";
    else if (enemyScore != exchangeEnemyScore_)
        touch = "enemy";
    // Keeps two decimals: 1.234 becomes 123.4, rounds to 123 and is stored as 1.23.
    exchanges.push_back({{"wait_seconds", std::round(exchangeWait_ * 100.0) / 100.0},
                         {"enemy_attacked", exchangeAttacked_},
                         {"touch", touch}});
    exchangeOpen_ = false;
    exchangePlayerScore_ = playerScore;
    exchangeEnemyScore_ = enemyScore;
}

// Works on a copy, so a summary can list the exchange under way without closing it or adding it to
// the stored list.
nlohmann::json BoutRecorder::ExchangesSoFar() const {
    nlohmann::json all = exchanges;
    if (exchangeOpen_)
        all.push_back({{"wait_seconds", std::round(exchangeWait_ * 100.0) / 100.0},
                       {"enemy_attacked", exchangeAttacked_},
                       {"touch", "none"}});
    return all;
}

// Gives null when there is no manager, no camera or no recorder on the camera, so callers have to
// check.
BoutRecorder* BoutRecorder::Current() {
    GameManager* manager = GameManager::Instance();
    engine::GameObject* camera = manager ? manager->myCamera.get() : nullptr;
    return camera ? camera->getComponent<BoutRecorder>() : nullptr;
}

nlohmann::json BoutRecorder::Summary(bool won, int stars, int gold) const {
    auto model = MVC_MainController::Instance().GetModel<FightModel>(MVCName::FightUI);
    const MyTimer* timer = getComponent<MyTimer>();
    // The speeds the player's clips play at: 1 plus the worn suit's factors at its level.
    const PlayerController* player = playerController.get();
    const FencerAnimator* animator = player ? player->Animator() : nullptr;
    // Rounds to four decimals, and gives 0 when the player or the animator is missing.
    auto speed = [animator](const char* clip) {
        return animator ? std::round(static_cast<double>(animator->GetSpeed(clip)) * 1e4) / 1e4 : 0.0;
    };
    // Missing sources give plain defaults: 0 for the scores without a model and for the time
    // without a timer. A first attack that never came is written as -1, which can't be confused
    // with a real time.
    nlohmann::json entry{
        {"mode", std::string(GameModeName(GameData::gameMode))},
        {"city", GameData::CurCityID},
        {"level", GameData::Level},
        {"player_score", model ? model->PlayerScore() : 0},
        {"enemy_score", model ? model->EnemyScore() : 0},
        {"won", won},
        {"stars", stars},
        {"gold", gold},
        {"used_seconds", timer ? timer->UseTime() : 0},
        {"parries", parries},
        {"evasions", evasions},
        {"enemy_parries", enemy_parries},
        {"enemy_evasions", enemy_evasions},
        {"enemy_first_attack_seconds",
         enemyFirstAttack >= 0.f ? std::round(enemyFirstAttack * 100.0) / 100.0 : -1.0},
        {"exchanges", ExchangesSoFar()},
        {"player_attack_speed", speed(FSM_Name::AttackSmall)},
        {"player_move_speed", speed(FSM_Name::Retreat)},
    };
    if (GameData::gameMode == GameMode::ChampionShip) {
        // The round is capped at 3, so a current round of 4 is reported, and looked up for a
        // revive, as 3. Without a model it counts as round 1.
        const int round = model ? std::min(model->curRound(), 3) : 1;
        const FightView* view = ChampionshipView();
        entry["round"] = round;
        entry["revived"] = view && view->IsRoundRevived(round);
    }
    return entry;
}

const FightView* BoutRecorder::ChampionshipView() {
    return MVC_MainController::Instance().GetView<FightView>(MVCName::FightUI);
}

// Has to run before the next round's result, or ResultShown would return at once and that round
// would leave no entry.
void BoutRecorder::NextRound() {
    recorded = false;
    parries = evasions = enemy_parries = enemy_evasions = 0;
    exchanges = nlohmann::json::array();
    exchangeOpen_ = awaitingMarks_ = enemyWasAttacking_ = false;
}

void BoutRecorder::ResultShown(bool won, int stars, int gold) {
    // Repeated calls for the same result stop here, which also keeps a second quit routine from
    // starting.
    if (recorded) return;
    recorded = true;
    engine::RunReport::append("bouts", Summary(won, stars, gold));
    if (!LaunchOptions::quitAfterBout) return;
    if (GameData::gameMode != GameMode::ChampionShip) {
        startRoutine(QuitSoon());
        return;
    }
    auto model = MVC_MainController::Instance().GetModel<FightModel>(MVCName::FightUI);
    // Winning round 1 or 2 starts no quit routine, so the championship goes on. A win in round 3
    // quits after the delay, while a loss in any round first leaves time for a revive.
    const bool finalWon = won && model && model->curRound() >= 3;
    const FightView* view = ChampionshipView();
    if (finalWon)
        startRoutine(QuitSoon());
    else if (!won)
        startRoutine(QuitUnlessRevived(view ? view->RevieTimes() : 0));
}

// Takes the revive count from the moment of the loss and compares it after the delay: 0 before and
// 1 after means the player was revived, and the program keeps running. If the view is gone by
// then, it quits.
engine::Routine BoutRecorder::QuitUnlessRevived(int revives) {
    co_await engine::WaitSeconds{kQuitDelay};
    const FightView* view = ChampionshipView();
    if (view && view->RevieTimes() > revives) co_return;
    engine::Engine::instance().requestQuit();
}

engine::Routine BoutRecorder::QuitSoon() {
    co_await engine::WaitSeconds{kQuitDelay};
    engine::Engine::instance().requestQuit();
}
