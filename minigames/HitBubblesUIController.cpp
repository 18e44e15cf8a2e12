/*
 * Links the bubble game's on-screen objects to its game logic: presses go out through the E_
 * handlers, and score, misses, gold and feedback come back in through the Update and Show methods.
 * start() finds the objects, hooks up the listeners and leaves the three controls off until
 * GameStartMethod turns them on; GameFinish turns them off again. The flags isGameStart,
 * isGamePause and isGameFinish are shared by the press listeners and the pause methods. An object
 * that was not found stays a null pointer, which the later methods test before use.
 */
#include "minigames/HitBubblesUIController.h"

#include "bout/GameFinishUI.h"
#include "bout/PauseController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/TweenAlpha.h"
#include "engine/ui/UIBoxCollider.h"
#include "engine/ui/UIEventListener.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISprite.h"
#include "framework/BackListener.h"
#include "framework/SceneManager.h"
#include "framework/SceneName.h"

#include <string>

namespace {
constexpr const char* kPressedSprite = "anniu";
constexpr const char* kReleasedSprite = "anniu2";

// A missing object is logged and returned as null, so one absent child disables its own feature
// and the rest of start() still runs.
engine::GameObject* ChildOf(engine::Transform& root, const std::string& path) {
    engine::Transform* t = root.find(path);
    if (!t) engine::Log::error("HitBubblesUIController: no object '" + path + "'");
    return t ? &t->gameObject() : nullptr;
}

engine::UILabel* LabelOf(engine::Transform& root, const std::string& path) {
    engine::GameObject* g = ChildOf(root, path);
    return g ? g->getComponent<engine::UILabel>() : nullptr;
}
} // namespace

void HitBubblesUIController::WireControl(const char* name, engine::UIBoxCollider*& collider,
                                         Void_BoolHandler& event) {
    engine::GameObject* button = ChildOf(transform(), std::string("GameUI/") + name);
    if (!button) return;
    collider = button->getComponent<engine::UIBoxCollider>();
    engine::Ref<HitBubblesUIController> self(this);
    // The listener keeps this address after the call returns, so event must be a member of this
    // component. The listener checks self first and touches target only while the component
    // exists.
    Void_BoolHandler* target = &event;
    engine::UIEventListener::get(*button).onPress.push_back(
        [self, target](engine::GameObject& control, bool pressed) {
            HitBubblesUIController* ui = self.get();
            if (!ui) return;
            // The sprite changes before the test below, so even a refused press is drawn as
            // pressed and drawn back on release.
            if (auto* sprite = control.getComponent<engine::UISprite>())
                sprite->setSpriteName(pressed ? kPressedSprite : kReleasedSprite);
            // Releases always pass, so that a control held when play stops lets go.
            if (pressed && (ui->isGamePause || !ui->isGameStart || ui->isGameFinish)) return;
            target->Invoke(pressed);
        });
}

void HitBubblesUIController::start() {
    // A second run would push every listener again, and one press would then reach the handlers
    // twice.
    if (initiated_) return;
    initiated_ = true;
    gameUIObj = ChildOf(transform(), "GameUI");
    WireControl("Foward_Button", moveFowardCollider, E_MoveFoward);
    WireControl("Back_Button", moveBackCollider, E_MoveBack);
    WireControl("Attack_Button", AttackCollider, E_Attack);
    faultTimes = LabelOf(transform(), "GameUI/Fault_Sprite/Label");
    Score_Label = LabelOf(transform(), "GameUI/Score_Sprite/Label");
    MoneyValue_Label = LabelOf(transform(), "GameUI/BackGround_Button/Money_Sprite/MoneyValue_Label");
    CriticalObj = ChildOf(transform(), "GameUI/Critical_Sprite");
    GoodObj = ChildOf(transform(), "GameUI/Good_Sprite");
    missObj = ChildOf(transform(), "GameUI/Miss_Sprite");
    // The order is fixed: CriticalShow, GoodShow and MissShow use indexes 0, 1 and 2. Each entry
    // points at a flag of this object, so the public flags and the timers stay in step.
    feedback_ = {Feedback{CriticalObj, &isCriticalShow, 0.f}, Feedback{GoodObj, &isGoodShow, 0.f},
                 Feedback{missObj, &isMissShow, 0.f}};
    for (Feedback& f : feedback_)
        if (f.object) f.object->setActive(false);

    engine::Ref<HitBubblesUIController> self(this);
    pauseController = PauseController::GetPauseObj(&transform(), kPauseDepth);
    if (pauseController) {
        pauseController->E_Pause.Add([self] {
            if (auto* ui = self.get()) ui->PauseButtonMethod();
        });
        pauseController->E_Continue.Add([self] {
            if (auto* ui = self.get()) ui->ContinueMethod();
        });
        engine::Ref<PauseController> pause(pauseController);
        if (engine::GameObject* button = ChildOf(transform(), "GameUI/Pause_Button"))
            engine::UIEventListener::get(*button).onClick.push_back([pause](engine::GameObject& control) {
                if (PauseController* p = pause.get()) p->PauseMethod(&control);
            });
        // The back action takes the same route as the pause button, with null in place of the
        // pressed control. Time scale and flags change only in the E_Pause and E_Continue handlers
        // added above.
        BackListener::ChangeBaseBack([pause] {
            if (PauseController* p = pause.get()) p->PauseMethod(nullptr);
        });
    }
    backGroundBtnObj = ChildOf(transform(), "GameUI/BackGround_Button");
    if (backGroundBtnObj)
        engine::UIEventListener::get(*backGroundBtnObj).onClick.push_back([self](engine::GameObject&) {
            HitBubblesUIController* ui = self.get();
            // Only a pause holds the request back here; the start and finish flags are not
            // consulted before the subscribers are called.
            if (ui && !ui->isGamePause) ui->E_GameFinishEarlier();
        });
    // The first figure shown is written out here and equals HitBubblesManager::kFaultTimes, so the
    // two have to change together.
    UpdateFaultTimes(3);
    UpdateScore(0);
    UpdateMoneyLabel(0);
    // This has to follow the WireControl calls, which fill in the collider pointers; before them
    // it would find only nulls and do nothing.
    SetControlColliders(false);
    gameFinishUI = GameFinishUI::GetFinishUI(&transform());
    if (gameFinishUI)
        gameFinishUI->E_RetryEvent.Add([] { SceneManager::Instance().LoadScene(SceneName::HitBubblesGame); });
}

void HitBubblesUIController::update() {
    const float dt = engine::Time::deltaTime();
    for (Feedback& f : feedback_) {
        if (!f.showing || !*f.showing) continue;
        // With frames of 0.2 s, a marker starting at 0.5 goes to 0.3, 0.1 and then -0.1, and is
        // hidden on the third frame. While the time scale is 0 the count stands still.
        f.left -= dt;
        if (f.left <= 0.f) {
            if (f.object) f.object->setActive(false);
            *f.showing = false;
        }
    }
}

// Both steps are needed: the colliders let the controls receive touches, and isGameStart lets the
// presses through the test in WireControl.
void HitBubblesUIController::GameStartMethod() {
    SetControlColliders(true);
    isGameStart = true;
}

void HitBubblesUIController::SetControlColliders(bool enabled) {
    for (engine::UIBoxCollider* c : {moveFowardCollider, moveBackCollider, AttackCollider})
        if (c) c->setEnabled(enabled);
}

void HitBubblesUIController::PauseButtonMethod() {
    engine::Time::setTimeScale(0.f);
    // Time stops in any phase, but the controls and isGamePause change only during play, since
    // outside it the controls are already off.
    if (isGameStart && !isGameFinish) {
        SetControlColliders(false);
        isGamePause = true;
    }
}

void HitBubblesUIController::ContinueMethod() {
    engine::Time::setTimeScale(1.f);
    // Without this test, continuing from a pause during the countdown would turn the controls on
    // before GameStartMethod, and continuing after the end would turn them on again.
    if (isGameStart && !isGameFinish) {
        SetControlColliders(true);
        isGamePause = false;
    }
}

void HitBubblesUIController::UpdateScore(int score) {
    if (Score_Label) Score_Label->setText(std::to_string(score));
}

void HitBubblesUIController::UpdateFaultTimes(int value) {
    if (faultTimes) faultTimes->setText(std::to_string(value));
}

void HitBubblesUIController::UpdateMoneyLabel(int moneyCount) {
    if (MoneyValue_Label) MoneyValue_Label->setText(std::to_string(moneyCount));
}

void HitBubblesUIController::Show(Feedback& f) {
    // A marker already on screen keeps its first timer: a second hit 0.3 s after the first leaves
    // 0.2 s, not a new 0.5 s.
    if (*f.showing) return;
    *f.showing = true;
    f.left = kFeedbackTime;
    if (f.object) f.object->setActive(true);
}

void HitBubblesUIController::CriticalShow() {
    Show(feedback_[0]);
}
void HitBubblesUIController::GoodShow() {
    Show(feedback_[1]);
}
void HitBubblesUIController::MissShow() {
    Show(feedback_[2]);
}

// Sets isGameFinish, after which new presses are refused and ContinueMethod leaves the controls
// off. The amount is only handed to the result here; the panel opens with ShowResult, so the
// caller decides how long to wait between the two.
void HitBubblesUIController::GameFinish(int moneyCount) {
    SetControlColliders(false);
    isGameFinish = true;
    if (gameUIObj) {
        if (auto* fade = gameUIObj->getComponent<engine::TweenAlpha>()) {
            // The fade ends after this method has returned, so the callback holds a Ref and checks
            // it in case the object has gone by then.
            engine::Ref<engine::GameObject> ui(gameUIObj);
            fade->setOnFinished([ui] {
                if (engine::GameObject* g = ui.get()) g->setActive(false);
            });
            fade->playForward();
        } else {
            // With no fade component there is no finish callback to wait for, so the interface is
            // hidden at once.
            gameUIObj->setActive(false);
        }
    }
    if (gameFinishUI) gameFinishUI->MiniChangeFinishCount(moneyCount);
}

void HitBubblesUIController::ShowResult() {
    if (gameFinishUI) gameFinishUI->MiniPanelShow(true);
}
