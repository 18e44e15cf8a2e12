#pragma once

#include "framework/Void_BoolHandler.h"
#include "framework/Void_NoneHandler.h"

#include "engine/core/Component.h"

#include <string>

namespace engine {
class GameObject;
class Transform;
class UILabel;
class UISprite;
class UITexture;
} // namespace engine

class CountChange;
class RewardPopUp;

// The currency shop, made from the template "Shop_Parent" once per scene: six diamond and
// six gold packs bought through the billing bridge, and the question that offers the shop
// when a purchase in game currency cannot be paid.
class ShopManager : public engine::Component {
public:
    static constexpr const char* kObjectName = "Shop_Parent(Clone)";
    // What the shop says when the device cannot take payments (no billing service).
    static constexpr const char* kPurchasesUnavailable = "Purchases are not available on this device.";

    // The shop of the current scene: the active "Shop_Parent(Clone)", or a new one under
    // the UI root with only its root switched on. nullptr (logged) without the template.
    static ShopManager* GetShopManager(engine::Transform* UIRoot);

    void awake() override;
    void update() override;

    void ShowShopType(bool isGold);
    void SetSkipPanel(bool isOpened, bool isGold, bool isJumped);
    void CloseShop(engine::GameObject* button);
    void SkipYesBtnMethod(engine::GameObject* button);
    void SkipNoBtnMethod(engine::GameObject* button);
    void DiamondPay(int index);
    void GoldPay(int index);
    void UpdateCashAndGem();
    void UpdateCashDynamic(int current, int target);
    void UpdateDiamondDynamic(int current, int target);
    void ButtonSpriteSet(bool isGold);
    void BackGroundTextureSet();
    void SetShopType(bool isGold);
    // The billing bridge has answered (credited or failed): packs can be bought again.
    void PurchaseFinished();
    bool IsPurchasePending() const { return purchasePending; }

    bool IsShopShowing() const { return isShopShowing; }

    engine::UISprite* CashButtonSprite = nullptr;
    engine::UISprite* GemButtonSprite = nullptr;
    engine::UITexture* backGroundTexture = nullptr;
    engine::UILabel* gemLabel = nullptr;
    engine::UILabel* cashLabel = nullptr;
    CountChange* gemCount = nullptr;
    CountChange* cashCount = nullptr;
    engine::GameObject* ShopBackGround = nullptr;
    engine::GameObject* SkipShopBackGround = nullptr;
    engine::UILabel* skipDescription = nullptr;
    engine::GameObject* DiamondView = nullptr;
    engine::GameObject* GoldView = nullptr;
    engine::GameObject* OthersPanelObj = nullptr;
    engine::GameObject* specialCamera = nullptr;
    RewardPopUp* rewardPopUp = nullptr;
    engine::UILabel* noticeLabel = nullptr;
    bool isGold = true;
    std::string diamondStr = "You need more gems,do you want to go to the shop?";
    std::string goldStr = "You need more cash,do you want to go to the shop?";
    Void_BoolHandler E_SetButtonState;
    Void_NoneHandler E_UpdateMoneyData;
    Void_NoneHandler E_Cancel;
    // Set once the city map listens to this shop's events.
    bool forwardsToCityMap = false;
    bool isShopShowing = false;
    bool purchasePending = false;

private:
    void Buy(int productIndex);
    void ShowNotice(const std::string& text);
    bool initiated_ = false;
    float noticeLeft_ = 0.f;
};
