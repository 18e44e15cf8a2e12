/*
 * Switches a banner on while a bout continues past its clock on a level score. start() resolves
 * the referee, the clock and the banner once, and update() then works out the condition again each
 * frame from the referee's state, the clock and the fight model. Show() acts on that answer only
 * when it differs from the last one.
 */
#include "bout/SuddenDeathBanner.h"

#include "bout/FightModel.h"
#include "bout/Judgment.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/ui/UITweener.h"
#include "framework/MVCName.h"
#include "framework/MVC_MainController.h"
#include "framework/MyTimer.h"

void SuddenDeathBanner::declareFields(engine::SceneFields& f) {
    f.add("uiRoot", uiRootPath_, std::string("UI Root"));
    f.add("banner", bannerPath_, std::string("SuddenDeath_Sprite"));
}

void SuddenDeathBanner::start() {
    judgment_ = getComponent<Judgment>();
    timer_ = getComponent<MyTimer>();
    engine::World* world = engine::World::current();
    engine::GameObject* root = world ? world->find(uiRootPath_) : nullptr;
    engine::GameObject* banner = root ? root->findChild(bannerPath_) : nullptr;
    if (!judgment_ || !timer_ || !banner)
        engine::Log::error(
            "SuddenDeathBanner: needs the referee and the bout clock beside it and the banner '" +
            uiRootPath_ + "/" + bannerPath_ + "'; no sudden-death banner in this bout");
    // Hiding the banner here matches shown_ starting as false; otherwise the first Show(false)
    // would return early and leave it visible.
    banner_.reset(banner);
    if (banner) banner->setActive(false);
}

bool SuddenDeathBanner::IsSuddenDeath() const {
    if (!judgment_ || !timer_ || !judgment_->curRule || judgment_->isGameFinish) return false;
    // A clock never set (before the bout's start-up) reads 0 as well.
    if (timer_->SetTimeValue <= 0.f || timer_->RemainingTime() > 0) return false;
    auto model = MVC_MainController::Instance().GetModel<FightModel>(MVCName::FightUI);
    return model && model->PlayerScore() == model->EnemyScore();
}

void SuddenDeathBanner::update() {
    Show(IsSuddenDeath());
}

void SuddenDeathBanner::Show(bool show) {
    engine::GameObject* banner = banner_.get();
    // Without this early return the tweens would restart at every frame of sudden death and never
    // get past their beginning.
    if (!banner || show == shown_) return;
    shown_ = show;
    banner->setActive(show);
    if (!show) return;
    for (engine::UITweener* tween : banner->getComponentsInChildren<engine::UITweener>()) {
        tween->resetToBeginning();
        tween->playForward();
    }
}
