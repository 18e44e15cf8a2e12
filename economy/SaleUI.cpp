/*
 * Runs a panel that sells one of two packs. SalePanelShow opens it and lets SaleChoice pick the
 * offer, either from the suits already owned or from a two-day rotation counted from a stored
 * date. Sale_1_Pop and Sale_2_Pop open it with a fixed offer and no clock. While the clock shows,
 * update redraws the countdown and swaps the offer when it runs out. A buy request locks the
 * button until the answer arrives or the panel closes.
 */
#include "economy/SaleUI.h"

#include "economy/EconomyTools.h"
#include "economy/ShopManager.h"

#include "data/PlayerPrefsManager.h"
#include "engine/core/Clock.h"
#include "engine/ui/TweenScale.h"
#include "engine/ui/UIEventListener.h"
#include "engine/ui/UILabel.h"
#include "framework/BackListener.h"
#include "platform/Platform.h"

#include <cstdio>

namespace {
constexpr const char* kScreen = "SaleUI";
constexpr std::int64_t kDay = 24 * 60 * 60;

// Unix seconds of a date's 19:00 moved on by whole calendar days.
std::int64_t DaysAfter(const engine::LocalDateTime& anchor, std::int64_t days) {
    engine::LocalDateTime t = anchor;
    // The day may run past the end of the month, such as 31 + 2 = 33, and toUnix has to resolve
    // it. Moving the date rather than adding seconds keeps the clock hour when a local day is not
    // 24 hours long.
    t.day += static_cast<int>(days);
    return engine::Clock::toUnix(t);
}
} // namespace

SaleUI::Window SaleUI::OfferAt(const engine::LocalDateTime& anchor, std::int64_t now) {
    const std::int64_t start = engine::Clock::toUnix(anchor);
    const std::int64_t d = (now - start) / kDay;
    // Two days make one window, and even windows are black. Five days after the anchor d is 5 and
    // pair is 2, so the offer is black and ends on day 6; after three days pair is 1, so it is the
    // other one and ends on day 4.
    const std::int64_t pair = d / 2;
    Window w;
    w.nextTime = DaysAfter(anchor, 2 * pair + 2);
    w.isSaleBlack = pair % 2 == 0;
    return w;
}

// Hours are not folded into days: 93784 seconds give 26:03:04. Negative input is shown as
// 00:00:00.
std::string SaleUI::CountdownText(std::int64_t secondsLeft) {
    if (secondsLeft < 0) secondsLeft = 0;
    const std::int64_t h = secondsLeft / 3600;
    const int m = static_cast<int>(secondsLeft / 60 % 60);
    const int s = static_cast<int>(secondsLeft % 60);
    auto two = [](std::int64_t v) { return (v <= 9 ? "0" : "") + std::to_string(v); };
    return two(h) + ":" + two(m) + ":" + two(s);
}

void SaleUI::awake() {
    if (initiated_) return;
    initiated_ = true;
    const engine::Transform& root = transform();
    sale_1 = EconomyTools::Child(root, "Sale_Popup/Sale_1", kScreen);
    sale_2 = EconomyTools::Child(root, "Sale_Popup/Sale_2", kScreen);
    clock = EconomyTools::Child(root, "Sale_Popup/Clock", kScreen);
    timeLabel = EconomyTools::Part<engine::UILabel>(root, "Sale_Popup/Clock/Label", kScreen);
    // This label is optional: a template without it leaves the pointer null, and the code that
    // uses it checks for that.
    if (engine::Transform* t = root.find("Sale_Popup/Notice_Label"))
        noticeLabel = t->gameObject().getComponent<engine::UILabel>();
    tween = gameObject().getComponent<engine::TweenScale>();
    engine::Ref<SaleUI> self(this);
    if (engine::GameObject* close = EconomyTools::Child(root, "Sale_Popup/Close_Button", kScreen))
        engine::UIEventListener::get(*close).onClick.push_back([self](engine::GameObject& b) {
            if (auto* s = self.get()) s->CloseBtnMethod(&b);
        });
    if (engine::GameObject* buy = EconomyTools::Child(root, "Sale_Popup/Buy_Button", kScreen))
        engine::UIEventListener::get(*buy).onClick.push_back([self](engine::GameObject& b) {
            if (auto* s = self.get()) s->BuyBtnMethod(&b);
        });
}

void SaleUI::onEnable() {
    // Open switches the object on, which can call this method again. Without the flag, that nested
    // call would run SaleChoice in the middle of opening.
    if (!opening_) SalePanelShow();
}

void SaleUI::Open() {
    awake();
    opening_ = true;
    EconomyTools::SetActiveWithChildren(&gameObject(), true);
    opening_ = false;
    // Hidden after the activation above, which switches children on as well. For the same reason
    // SetOffer has to run after Open.
    if (noticeLabel) noticeLabel->gameObject().setActive(false);
    if (tween) {
        tween->resetToBeginning();
        tween->playForward();
    }
    if (!backPushed_) {
        engine::Ref<SaleUI> self(this);
        BackListener::PushBackMethod([self] {
            if (auto* s = self.get()) s->CloseBtnMethod(nullptr);
        });
        backPushed_ = true;
    }
}

void SaleUI::SetOffer(bool black) {
    isSaleBlack = black;
    if (sale_1) EconomyTools::SetActiveWithChildren(sale_1, black);
    if (sale_2) EconomyTools::SetActiveWithChildren(sale_2, !black);
}

void SaleUI::SalePanelShow() {
    Open();
    SaleChoice();
}

void SaleUI::SaleChoice() {
    const bool has2 = PlayerPrefsManager::GetHaveSuit(2);
    const bool has3 = PlayerPrefsManager::GetHaveSuit(3);
    if (has2 || has3) {
        // An owner of one suit is offered the other: suit 3 alone gives the black pack, suit 2
        // alone the second one. With both owned the second pack is shown.
        SetOffer(has3 && !has2);
        isShowClock = false;
        if (clock) clock->setActive(false);
        return;
    }
    isShowClock = true;
    if (clock) EconomyTools::SetActiveWithChildren(clock, true);
    const std::int64_t now = engine::Clock::nowUnix();
    engine::LocalDateTime anchor = PlayerPrefsManager::SaleData();
    if (now < engine::Clock::toUnix(anchor)) {
        // Before 19:00 of the stored day (or the clock went back): the rotation starts at
        // 19:00 yesterday, so the countdown never reads negative.
        PlayerPrefsManager::SaleData(engine::Clock::localTime(now - kDay));
        // Read back after storing, so the window is worked out from the date that the next opening
        // will also read.
        anchor = PlayerPrefsManager::SaleData();
    }
    const Window w = OfferAt(anchor, now);
    nextTime = w.nextTime;
    SetOffer(w.isSaleBlack);
    if (timeLabel) timeLabel->setText(CountdownText(nextTime - now));
}

void SaleUI::update() {
    if (!isShowClock) return;
    const std::int64_t now = engine::Clock::nowUnix();
    std::int64_t left = nextTime - now;
    // One frame moves on by one window. If several have passed, the following frames catch up, and
    // CountdownText shows zeros until the end lies in the future again.
    if (left <= 0) {
        engine::LocalDateTime next = engine::Clock::localTime(nextTime);
        next.day += 2;
        nextTime = engine::Clock::toUnix(next);
        SetOffer(!isSaleBlack);
        left = nextTime - now;
    }
    if (timeLabel) timeLabel->setText(CountdownText(left));
}

void SaleUI::Sale_1_Pop() {
    Open();
    SetOffer(true);
    // Stops update from swapping this fixed offer by an end time left from an earlier opening.
    isShowClock = false;
    if (clock) clock->setActive(false);
}

void SaleUI::Sale_2_Pop() {
    Open();
    SetOffer(false);
    isShowClock = false;
    if (clock) clock->setActive(false);
}

void SaleUI::BuyBtnMethod(engine::GameObject*) {
    if (purchasePending) return;
    if (!Platform::CheckNetworkAccess()) {
        Platform::ToastNetCantUse();
        return;
    }
    Platform::Billing(isSaleBlack ? "sale_499" : "sale_999");
    if (!Platform::PurchasesAvailable()) {
        Platform::ToastShort(ShopManager::kPurchasesUnavailable);
        // The panel's own line is used only where there is no current activity; elsewhere the
        // toast carries the message.
        if (noticeLabel && !Platform::currentActivity) {
            noticeLabel->setText(ShopManager::kPurchasesUnavailable);
            noticeLabel->gameObject().setActive(true);
        }
        return;
    }
    // Set only after a request with purchases available. The earlier returns leave it clear, so
    // the button can be tried again.
    purchasePending = true;
}

void SaleUI::CloseBtnMethod(engine::GameObject* button) {
    EconomyTools::SetActiveWithChildren(&gameObject(), false);
    isShowClock = false;
    purchasePending = false; // an unanswered purchase does not block the next opening
    E_CloseSalePanel();
    if (button && backPushed_) BackListener::RemoveTopMethod();
    backPushed_ = false;
}
