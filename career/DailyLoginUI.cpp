/*
 * Shows a seven-day reward calendar and pays out the current day's reward. BonusCount() gives the
 * index of the day that can be claimed, or -1 when there is none, and the button, the grids and
 * the payout all follow from it. DailyLoginPanelShow() prepares the panel on first use, then
 * refreshes and opens it. RecieveButtonMethod() pays, marks the day as taken, saves and refreshes
 * again, with animationIndex telling that refresh which day to animate.
 */
#include "career/DailyLoginUI.h"

#include "data/PlayerPrefsManager.h"
#include "framework/AudioManager.h"
#include "framework/BackListener.h"
#include "platform/Platform.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneFields.h"
#include "engine/ui/TweenScale.h"
#include "engine/ui/UIBoxCollider.h"
#include "engine/ui/UIEventListener.h"
#include "engine/ui/UISprite.h"

#include <climits>

void DailyLoginUI::declareFields(engine::SceneFields& f) {
    // One entry per day in both lists; type 1 is gold and 2 is diamonds, so by default the second
    // day gives 20 diamonds.
    f.add("currencyType", currencyType, {1, 2, 1, 1, 2, 1, 2});
    f.add("currencyValue", currencyValue, {200, 20, 500, 800, 30, 1200, 40});
}

int DailyLoginUI::BonusCount() {
    // A callback that has been set takes the place of the platform's calendar, here and in the two
    // calls like it.
    return bonusCount ? bonusCount() : Platform::GetBonusCount();
}
int DailyLoginUI::BonusAlreadyGot() {
    return bonusAlreadyGot ? bonusAlreadyGot() : Platform::GetBonusAlreadyGot();
}

// Returns 2 for a claimed day, 1 for the day open now and 0 for a masked one. With b = 3, days 0
// to 2 give 2, day 3 gives 1 and days 4 to 6 give 0.
int DailyLoginUI::GridState(int i, int b, int got) {
    if (b == -1) {
        // Nothing claimed yet on a calendar that says so (-1) shows every day masked.
        int lastClaimed = got < 0 ? -1 : got % kDays;
        // got wraps by the week: 9 % 7 = 2, so days 0 to 2 show as claimed.
        return i <= lastClaimed ? 2 : 0;
    }
    return i < b ? 2 : i == b ? 1 : 0;
}

void DailyLoginUI::awake() {
    // InitiateData() also calls awake(), so this guard keeps the listeners from being added twice.
    if (listenersBound_) return;
    listenersBound_ = true;
    if (engine::GameObject* close = gameObject().findChild("Close_Button"))
        engine::UIEventListener::get(*close).onClick.push_back(
            [this](engine::GameObject&) { DailyLoginClose(true); });
    if (engine::GameObject* receive = gameObject().findChild("Receive_Button"))
        engine::UIEventListener::get(*receive).onClick.push_back(
            [this](engine::GameObject&) { RecieveButtonMethod(); });
}

void DailyLoginUI::InitiateData() {
    if (hasInitiateData) return;
    hasInitiateData = true;
    awake();
    if (engine::GameObject* receive = gameObject().findChild("Receive_Button"))
        RecieveBtnSprite.reset(receive->getComponent<engine::UISprite>());
    for (int i = 0; i < kDays; ++i) {
        engine::GameObject* day = gameObject().findChild("Day_" + std::to_string(i + 1));
        if (!day) continue;
        DailyGrid& g = dailyGrids[static_cast<std::size_t>(i)];
        g.choiceObj.reset(day->findChild("Choice_Sprite"));
        g.maskObj.reset(day->findChild("Mask_Sprite"));
        if (g.choiceObj) g.tweenScale.reset(g.choiceObj->getComponent<engine::TweenScale>());
    }
    // The opening animation belongs to the parent object, not to the panel itself.
    if (engine::Transform* parent = transform().parent())
        tween.reset(parent->gameObject().getComponent<engine::TweenScale>());
    // The payout indexes both lists with a day from 0 to 6, so a shorter list from the scene would
    // be read past its end. Both are replaced together to keep types and values paired.
    if (currencyType.size() != kDays || currencyValue.size() != kDays) {
        engine::Log::error(
            "DailyLoginUI on '" + gameObject().name() +
            "': currencyType and currencyValue need seven entries each; using the standard rewards");
        currencyType = {1, 2, 1, 1, 2, 1, 2};
        currencyValue = {200, 20, 500, 800, 30, 1200, 40};
    }
}

void DailyLoginUI::DailyLoginPanelShow(bool isShow) {
    if (!isShow) {
        gameObject().setActive(false);
        E_CLosePanel.Invoke();
        return;
    }
    InitiateData();
    gameObject().setActive(true);
    UpdateGrids();
    UpdateReceiveButton();
    BackListener::PushBackMethod([self = engine::Ref<DailyLoginUI>(this)] {
        if (self) self->DailyLoginPanelShow(false);
    });
    if (auto* t = tween.get()) {
        t->resetToBeginning();
        t->playForward();
    }
}

void DailyLoginUI::DailyLoginClose(bool fromButton) {
    // A tap leaves the back-key entry registered, so it is removed here; the back key calls
    // DailyLoginPanelShow(false) directly.
    if (fromButton) BackListener::RemoveTopMethod();
    DailyLoginPanelShow(false);
}

void DailyLoginUI::UpdateReceiveButton() {
    engine::UISprite* sprite = RecieveBtnSprite.get();
    if (!sprite) return;
    const bool open = BonusCount() != -1;
    sprite->setSpriteName(open ? "button1" : "button2");
    // The collider follows the look, so the greyed button takes no taps.
    if (auto* c = sprite->gameObject().getComponent<engine::UIBoxCollider>()) c->setEnabled(open);
}

void DailyLoginUI::RecieveButtonMethod() {
    // Read once, before the day is marked as taken, because the answer can change after that.
    const int d = BonusCount();
    if (d < 0 || d >= kDays) return; // taken already, or a calendar answer outside the week
    // Must be set before UpdateGrids() below, which uses it and clears it.
    animationIndex = d;
    const int value = currencyValue[static_cast<std::size_t>(d)];
    if (currencyType[static_cast<std::size_t>(d)] == 1)
        PlayerPrefsManager::AddGold(value);
    else if (currencyType[static_cast<std::size_t>(d)] == 2)
        PlayerPrefsManager::AddDiamond(value);
    if (AudioManager* audio = AudioManager::Instance()) audio->PlaySoundEffect("Gold");
    if (setBonusCount)
        setBonusCount();
    else
        Platform::SetBonusCount();
    // Saved after both the payout and the marking, so the save comes when the new balance is in
    // place.
    PlayerPrefsManager::SaveProgress();
    UpdateReceiveButton();
    UpdateGrids();
}

void DailyLoginUI::UpdateGrids() {
    const int b = BonusCount();
    const int got = BonusAlreadyGot();
    for (int i = 0; i < kDays; ++i) {
        DailyGrid& g = dailyGrids[static_cast<std::size_t>(i)];
        int state = GridState(i, b, got);
        bool animate = i == animationIndex;
        if (animate) state = 1;
        states_[static_cast<std::size_t>(i)] = animate ? 2 : state;
        // A day in state 1 shows neither the choice sprite nor the mask. The day just claimed
        // shows its choice sprite at once, whatever GridState() returned for it.
        if (engine::GameObject* choice = g.choiceObj.get()) choice->setActive(animate || state == 2);
        if (engine::GameObject* mask = g.maskObj.get()) mask->setActive(!animate && state == 0);
        if (animate)
            if (auto* t = g.tweenScale.get()) {
                t->resetToBeginning();
                t->playForward();
            }
    }
    // Cleared so that the claim animation plays in one refresh only; opening the panel again shows
    // the plain state.
    animationIndex = -1;
}
