#pragma once

#include "engine/core/Component.h"

namespace engine {
class GameObject;
class UILabel;
class UISprite;
} // namespace engine

// The pop-up that shows an amount of gold or diamonds just received (a chest opened, a
// pack credited). Made from the template "RewardPopUp" or carried by the shop.
class RewardPopUp : public engine::Component {
public:
    // A hidden reward pop-up of the template "RewardPopUp" under the UI parent, or the
    // active one already there; nullptr (logged) when the template is missing.
    static RewardPopUp* GetRewardPopUp(engine::Transform* UIParent);

    void awake() override;
    void RewardPanelShow(bool isCash, int value);
    void ClosePopUp(engine::GameObject* button);

    engine::UISprite* currencySprite = nullptr;
    engine::UILabel* valueLabel = nullptr;
    engine::UISprite* continueBtnBack = nullptr;
    engine::UISprite* continueBtnFoward = nullptr;

private:
    bool initiated_ = false;
    bool backPushed_ = false;
};
