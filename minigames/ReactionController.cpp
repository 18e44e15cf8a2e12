/*
 * Carries the reaction game's input and display: button clicks leave through the E_ handlers
 * unless the game is paused, and the game logic calls back to switch buttons, update the gold,
 * close the interface and show the result. UseMVC registers the controller with its model and
 * view, and start() finds the objects and hooks up the listeners. Pausing goes through
 * PauseController, whose events set the time scale and isGamePause together. GameFinishShow also
 * credits the gold and saves.
 */
#include "minigames/ReactionController.h"

#include "bout/GameFinishUI.h"
#include "bout/PauseController.h"
#include "data/PlayerPrefsManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/TweenAlpha.h"
#include "engine/ui/UIBoxCollider.h"
#include "engine/ui/UIEventListener.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISprite.h"
#include "framework/AudioManager.h"
#include "framework/AudioName.h"
#include "framework/BackListener.h"
#include "framework/MVCName.h"
#include "framework/MVC_MainController.h"
#include "framework/SceneManager.h"
#include "framework/SceneName.h"
#include "minigames/ReactionModel.h"
#include "minigames/ReactionView.h"

#include <string>

namespace {
constexpr const char* kPressedSprite = "anniu";
constexpr const char* kReleasedSprite = "anniu2";

// Accepts a null root, so lookups under a missing parent are logged and give null as well, without
// a check at each call.
engine::GameObject* Find(engine::Transform* root, const std::string& path) {
    engine::Transform* t = root ? root->find(path) : nullptr;
    if (!t) engine::Log::error("ReactionController: no object '" + path + "'");
    return t ? &t->gameObject() : nullptr;
}
} // namespace

void ReactionController::InitiateName() {
    _name = MVCName::Reaction;
}

void ReactionController::UseMVC() {
    auto& registry = MVC_MainController::Instance();
    registry.RegisterController<ReactionController>(&gameObject());
    model = registry.RegisterModel<ReactionModel>();
    view = registry.RegisterView<ReactionView>(&gameObject());
}

void ReactionController::start() {
    MVC_Controller::start();
    // The base start runs on every call; this guard covers only the wiring below, which would
    // otherwise add a second set of listeners and fire each click twice.
    if (initiated_) return;
    initiated_ = true;
    gameUI = Find(&transform(), "GameUI");
    // Stays null when "GameUI" is missing; the Find calls below then log their paths and the
    // wiring is skipped.
    engine::Transform* ui = gameUI ? &gameUI->transform() : nullptr;
    attackBtn = Find(ui, "Attack_Button");
    defenceBtn = Find(ui, "Defence_Button");
    backGroundBtnObj = Find(ui, "BackGround_Button");
    if (engine::GameObject* label = Find(backGroundBtnObj ? &backGroundBtnObj->transform() : nullptr,
                                         "Money_Sprite/MoneyValue_Label"))
        MoneyValue_Label = label->getComponent<engine::UILabel>();

    // The listeners can outlive this component, so each holds a Ref and checks it on every call
    // instead of capturing this.
    engine::Ref<ReactionController> self(this);
    pauseController = PauseController::GetPauseObj(&transform(), kPauseDepth);
    if (pauseController) {
        pauseObj = &pauseController->gameObject();
        pauseController->E_Pause.Add([self] {
            if (auto* c = self.get()) c->PauseMethod();
        });
        pauseController->E_Continue.Add([self] {
            if (auto* c = self.get()) c->ResumeMethod();
        });
    }
    if (AudioManager* audio = AudioManager::Instance()) audio->SetBgm(AudioName::BGM_MiniGame);

    engine::Ref<PauseController> pause(pauseController);
    if (engine::GameObject* button = Find(ui, "Pause_Button"))
        engine::UIEventListener::get(*button).onClick.push_back([pause](engine::GameObject& control) {
            if (PauseController* p = pause.get()) p->PauseMethod(&control);
        });
    // Takes the method as a member pointer so that both game buttons share one set of listeners.
    auto wire = [self](engine::GameObject* button, void (ReactionController::*method)()) {
        if (!button) return;
        auto& listener = engine::UIEventListener::get(*button);
        listener.onClick.push_back([self, method](engine::GameObject&) {
            if (auto* c = self.get()) (c->*method)();
        });
        // Both components are checked here once, since the press listener uses the sprite without
        // testing it; the sprite must therefore stay on the button.
        if (button->getComponent<engine::UIBoxCollider>() && button->getComponent<engine::UISprite>())
            listener.onPress.push_back([](engine::GameObject& control, bool pressed) {
                control.getComponent<engine::UISprite>()->setSpriteName(pressed ? kPressedSprite
                                                                                : kReleasedSprite);
            });
    };
    // The attack and defence actions run on click, while the press event only swaps the sprite.
    wire(attackBtn, &ReactionController::AttackMethod);
    wire(defenceBtn, &ReactionController::DefenceMethod);
    if (backGroundBtnObj)
        engine::UIEventListener::get(*backGroundBtnObj).onClick.push_back([self](engine::GameObject&) {
            if (auto* c = self.get()) c->FinishEarlierMethod();
        });

    if (view) {
        view->InitiateData(&transform());
        view->SetFaultTimes(1);
    }
    UpdateMoneyLabel(0);
    // Both buttons start disabled and take no input until the setters are called with true.
    SetAttackBtnCollider(false);
    SetDefenceBtnCollider(false);
    gameFinishUI = GameFinishUI::GetFinishUI(&transform());
    if (gameFinishUI)
        gameFinishUI->E_RetryEvent.Add([] { SceneManager::Instance().LoadScene(SceneName::ReactionGame); });
    // The back action pauses just as the pause button does, passing null because no control was
    // pressed.
    BackListener::ChangeBaseBack([pause] {
        if (PauseController* p = pause.get()) p->PauseMethod(nullptr);
    });
}

// The pause flag is the only test made here; whether the press fits the current icon is for the
// subscribers to E_AttackButton to decide.
void ReactionController::AttackMethod() {
    if (!isGamePause) E_AttackButton();
}
void ReactionController::DefenceMethod() {
    if (!isGamePause) E_DefenceButton();
}
void ReactionController::FinishEarlierMethod() {
    if (!isGamePause) E_GameFinishEarlier();
}

void ReactionController::PauseMethod() {
    GamePauseSet(true);
}
void ReactionController::ResumeMethod() {
    GamePauseSet(false);
}
// Both parts are needed: the time scale halts whatever runs on scaled time, while the button
// methods look only at isGamePause. Resuming sets the scale to 1, not to the value it had before
// the pause.
void ReactionController::GamePauseSet(bool pause) {
    engine::Time::setTimeScale(pause ? 0.f : 1.f);
    isGamePause = pause;
}

void ReactionController::SetCollider(engine::GameObject* button, bool enabled) {
    // A null button or one without a collider is skipped, so the setters may be called even when a
    // lookup in start() failed.
    if (auto* c = button ? button->getComponent<engine::UIBoxCollider>() : nullptr) c->setEnabled(enabled);
}
void ReactionController::SetAttackBtnCollider(bool enabled) {
    SetCollider(attackBtn, enabled);
}
void ReactionController::SetDefenceBtnCollider(bool enabled) {
    SetCollider(defenceBtn, enabled);
}

void ReactionController::UpdateMoneyLabel(int amount) {
    if (MoneyValue_Label) MoneyValue_Label->setText(std::to_string(amount));
}

void ReactionController::CloseGameUI() {
    if (!gameUI) return;
    auto* fade = gameUI->getComponent<engine::TweenAlpha>();
    // Without a fade there is nothing to wait for, so the interface is hidden straight away.
    if (!fade) {
        gameUI->setActive(false);
        return;
    }
    engine::Ref<engine::GameObject> target(gameUI);
    // The object is switched off only when the fade ends, and the callback is added before
    // playForward so that it is in place by then. The Ref covers an object destroyed during the
    // fade.
    fade->addOnFinished([target] {
        if (engine::GameObject* g = target.get()) g->setActive(false);
    });
    fade->playForward();
}

// Call once per finished game: each call credits the amount again.
void ReactionController::GameFinishShow(int amount) {
    if (gameFinishUI) {
        gameFinishUI->MiniPanelShow(true);
        gameFinishUI->MiniChangeFinishCount(amount);
    }
    // Crediting stands outside the test above, so the gold is paid even when there is no result
    // panel, and it comes before the save so that the save can include it.
    PlayerPrefsManager::AddGold(amount);
    PlayerPrefsManager::SaveProgress();
}
