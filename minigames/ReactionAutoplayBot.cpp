/*
 * Plays the reaction game by pressing its real controls through the UI system. Each update handles
 * the first case that applies: dismiss the guide, collect the gold once, or time a press for the
 * icon on screen. Bind supplies the game and its buttons.
 */
#include "minigames/ReactionAutoplayBot.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/UISystem.h"
#include "minigames/ReactionController.h"
#include "minigames/ReactionGameController.h"

void ReactionAutoplayBot::Bind(ReactionGameController* game) {
    game_.reset(game);
    if (ReactionController* ui = game ? game->UIController : nullptr) {
        attack_.reset(ui->attackBtn);
        defence_.reset(ui->defenceBtn);
        gold_.reset(ui->backGroundBtnObj);
    }
}

void ReactionAutoplayBot::Tap(engine::GameObject* control) {
    engine::UISystem* ui = engine::UISystem::current();
    if (!ui || !control) return;
    // The release is sent only for a press the UI system accepted, and presses counts just those.
    if (ui->pressObject(*control)) {
        ++presses;
        ui->releaseObject(*control);
    }
}

void ReactionAutoplayBot::update() {
    ReactionGameController* game = game_.get();
    if (!game) return;
    // The game may be bound before its UIController is set; this picks up the buttons once it is
    // there.
    if (!attack_ && game->UIController) Bind(game);
    if (game->isGuideShow) {
        game->HideReminder();
        return;
    }
    if (!game->isGameStart || game->isGameFinish) return;
    if (game->crushCount >= ReactionGameController::kWinCrushes) {
        if (!collected_) {
            collected_ = true;
            Tap(gold_.get());
        }
        return;
    }
    if (!game->haveIconNow) {
        iconSeen_ = false;
        return;
    }
    if (!iconSeen_) {
        iconSeen_ = true;
        waited_ = 0.f;
        // With the defaults the delay falls between 0.15 and 0.25 s, drawn once per icon.
        delay_ = reactionTime + engine::Random::range(-reactionSpread, reactionSpread);
    }
    waited_ += engine::Time::deltaTime();
    if (waited_ < delay_) return;
    // If the icon is still there on the next update, it is treated as new and gets a fresh delay
    // before another press.
    iconSeen_ = false;
    Tap(game->isAttackIcon ? attack_.get() : defence_.get());
}
