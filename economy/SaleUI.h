#pragma once

#include "framework/Void_NoneHandler.h"

#include "engine/core/Component.h"

#include <cstdint>
#include <string>

namespace engine {
class GameObject;
class TweenScale;
class UILabel;
struct LocalDateTime;
} // namespace engine

// The sale panel ("Sale_Panel", template "Sale_Panel"): one of two special packs, the
// black suit with 15000 gold ("sale_499") or the red suit with 30000 gold ("sale_999"),
// rotating every two days at 19:00 local time with a countdown to the next turn.
class SaleUI : public engine::Component {
public:
    // The offer live at `now` for a rotation anchored at `anchor` (both Unix seconds),
    // when now is not earlier than the anchor: black first, turning every two days.
    struct Window {
        bool isSaleBlack = true;
        std::int64_t nextTime = 0; // Unix seconds at which this offer ends
    };
    static Window OfferAt(const engine::LocalDateTime& anchor, std::int64_t now);
    // "H:MM:SS" style countdown text: whole hours (days included), minutes and seconds,
    // each below 10 written with a leading "0".
    static std::string CountdownText(std::int64_t secondsLeft);

    void awake() override;
    // Switched on by a screen that does not know this type (the template instantiated and
    // activated): opens with the rotating offer, as SalePanelShow.
    void onEnable() override;
    void update() override;

    void SalePanelShow();
    void Sale_1_Pop();
    void Sale_2_Pop();
    void SaleChoice();
    void CloseBtnMethod(engine::GameObject* button);
    void BuyBtnMethod(engine::GameObject* button);
    // The billing bridge has answered: the offer can be bought again.
    void PurchaseFinished() { purchasePending = false; }

    engine::GameObject* sale_1 = nullptr;
    engine::GameObject* sale_2 = nullptr;
    engine::GameObject* clock = nullptr;
    engine::UILabel* timeLabel = nullptr;
    engine::UILabel* noticeLabel = nullptr;
    engine::TweenScale* tween = nullptr;
    bool isSaleBlack = true;
    bool isShowClock = false;
    std::int64_t nextTime = 0;
    bool purchasePending = false;
    Void_NoneHandler E_CloseSalePanel;

private:
    void Open();
    void SetOffer(bool black);
    bool initiated_ = false;
    bool backPushed_ = false;
    bool opening_ = false;
};
