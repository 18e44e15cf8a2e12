/*
 * Holds what the rules share: stopping both fencers and the clock, finding the score model, and
 * reading a clock that may be absent.
 */
#include "bout/Rule.h"

#include "bout/BoutFencer.h"
#include "bout/FightModel.h"
#include "engine/core/Log.h"
#include "framework/MVCName.h"
#include "framework/MVC_MainController.h"
#include "framework/MyTimer.h"

// Judgment::update calls this every frame; a rule without resets can keep this empty default.
void Rule::ResetState(BoutFencer&, BoutFencer&) {}

void Rule::FreezeBout(MyTimer* timer, BoutFencer& player, BoutFencer& enemy) {
    player.SetFencerEnabled(false);
    enemy.SetFencerEnabled(false);
    if (timer) timer->TimePause();
}

std::shared_ptr<FightModel> Rule::LookUpFightModel() {
    auto model = MVC_MainController::Instance().GetModel<FightModel>(MVCName::FightUI);
    if (!model)
        engine::Log::error("Rule: no FightModel registered under 'FightUI'; the bout cannot be decided");
    return model;
}

// A null timer reads as 0, the same as a clock that has run out.
int Rule::RemainingTime(const MyTimer* timer) {
    return timer ? timer->RemainingTime() : 0;
}

int Rule::UseTime(const MyTimer* timer) {
    return timer ? timer->UseTime() : 0;
}
