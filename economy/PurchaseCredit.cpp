/*
 * Turns a finished purchase into currency or a suit and brings the open screens up to date.
 * Install hooks two callbacks into Platform: one credits a product, the other lets the shop and
 * the sale panel accept the next purchase. Screens are looked up by object name at that moment, so
 * the credit is still given when none of them exists.
 */
#include "economy/PurchaseCredit.h"

#include "career/GameMenuUI.h"
#include "data/PlayerPrefsManager.h"
#include "economy/RewardPopUp.h"
#include "economy/SaleUI.h"
#include "economy/ShopManager.h"
#include "framework/AudioManager.h"
#include "platform/MyFlurry.h"
#include "platform/Platform.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace {
template <typename T> T* Find(const char* name) {
    engine::World* world = engine::World::current();
    engine::GameObject* object = world ? world->find(name) : nullptr;
    return object ? object->getComponent<T>() : nullptr;
}

void CreditPack(int index, bool isGold) {
    const int amount = Platform::coinCount[static_cast<std::size_t>(index)];
    // Read before the amount is added, because the shop's counter rolls from the old balance to
    // the new one.
    const int before = isGold ? PlayerPrefsManager::Gold() : PlayerPrefsManager::Diamond();
    const int after = isGold ? PlayerPrefsManager::AddGold(amount) : PlayerPrefsManager::AddDiamond(amount);
    if (AudioManager* audio = AudioManager::Instance()) audio->PlaySoundEffect("Gold");
    if (ShopManager* shop = Find<ShopManager>(ShopManager::kObjectName)) {
        if (isGold)
            shop->UpdateCashDynamic(before, after);
        else
            shop->UpdateDiamondDynamic(before, after);
        if (shop->rewardPopUp) shop->rewardPopUp->RewardPanelShow(isGold, amount);
    }
    if (isGold)
        MyFlurry::CashPay(index - 5);
    else
        MyFlurry::DiamondPay(index + 1);
    PlayerPrefsManager::PayNews(true);
}
} // namespace

void PurchaseCredit::Install() {
    Platform::m_PurchaseCallBack = &PurchaseCredit::m_PurchaseCallBack;
    Platform::onPurchaseEnded = {[](const std::string&) {
        if (ShopManager* shop = Find<ShopManager>(ShopManager::kObjectName)) shop->PurchaseFinished();
        if (SaleUI* sale = Find<SaleUI>("Sale_Panel")) sale->PurchaseFinished();
    }};
}

void PurchaseCredit::m_PurchaseCallBack(const std::string& goods) {
    const int index = Platform::ProductIndex(goods);
    // A negative index stands for no known product and grants nothing.
    if (index < 0) return;
    if (index <= 5) {
        CreditPack(index, false);
    } else if (index <= 11) {
        CreditPack(index, true);
    } else {
        PlayerPrefsManager::AddGold(Platform::coinCount[static_cast<std::size_t>(index)]);
        // Product 12 grants suit 2, and a higher index grants suit 3.
        PlayerPrefsManager::SetHaveSuit(index == 12 ? 2 : 3, true);
        if (SaleUI* sale = Find<SaleUI>("Sale_Panel")) sale->CloseBtnMethod(nullptr);
        if (GameMenuUI* menu = Find<GameMenuUI>("UI Root")) menu->InitiateView();
    }
}
