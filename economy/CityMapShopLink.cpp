/*
 * Fills two static hooks of the city map's menu so that it can reach the shop and the reward
 * pop-up. Each hook looks its target up when called and does nothing if it is missing. Shop events
 * flow the other way, through handlers added on the first opening.
 */
#include "economy/CityMapShopLink.h"

#include "career/GameMenuController.h"
#include "economy/RewardPopUp.h"
#include "economy/ShopManager.h"

#include "engine/core/GameObject.h"

void CityMapShopLink::Install() {
    GameMenuController::ShowShopType = [](engine::Transform* UIRoot, bool isGold) {
        ShopManager* shop = ShopManager::GetShopManager(UIRoot);
        if (!shop) return;
        // One forwarding pair per shop object; the shop lives as long as the map's scene.
        if (!shop->forwardsToCityMap) {
            shop->forwardsToCityMap = true;
            shop->E_UpdateMoneyData.Add([] { GameMenuController::E_UpdateMoneyData(); });
            shop->E_Cancel.Add([] { GameMenuController::E_Cancel(); });
        }
        shop->ShowShopType(isGold);
    };
    GameMenuController::RewardPanelShow = [](engine::GameObject& popUp, bool isCash, int value) {
        if (auto* reward = popUp.getComponent<RewardPopUp>()) reward->RewardPanelShow(isCash, value);
    };
}
