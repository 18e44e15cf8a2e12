/*
 * Fills the career menu's hooks with handlers that reach the shop, reward and sale panels, finding
 * each one when its hook is called and doing nothing if it is absent.
 */
#include "economy/CareerShopLink.h"

#include "career/GameMenuController.h"
#include "career/GameMenuUI.h"
#include "economy/RewardPopUp.h"
#include "economy/SaleUI.h"
#include "economy/ShopManager.h"

#include "engine/core/GameObject.h"

void CareerShopLink::Install() {
    GameMenuController::ShowShopType = [](engine::Transform* UIRoot, bool isGold) {
        ShopManager* shop = ShopManager::GetShopManager(UIRoot);
        if (!shop) return;
        // One forwarding pair per shop object; the shop lives as long as the map's scene.
        if (!shop->forwardsToCityMap) {
            // Without this flag each opening would add the pair again, and one cancel would then
            // be forwarded several times.
            shop->forwardsToCityMap = true;
            shop->E_UpdateMoneyData.Add([] { GameMenuController::E_UpdateMoneyData(); });
            shop->E_Cancel.Add([] { GameMenuController::E_Cancel(); });
        }
        shop->ShowShopType(isGold);
    };
    GameMenuController::RewardPanelShow = [](engine::GameObject& popUp, bool isCash, int value) {
        if (auto* reward = popUp.getComponent<RewardPopUp>()) reward->RewardPanelShow(isCash, value);
    };
    // Builds a hook from a SaleUI method. The method pointer is captured by value because the hook
    // outlives this call.
    auto sale = [](void (SaleUI::*call)()) {
        return [call](engine::GameObject& panel) {
            if (auto* ui = panel.getComponent<SaleUI>()) (ui->*call)();
        };
    };
    GameMenuUI::Sale.show = sale(&SaleUI::SalePanelShow);
    GameMenuUI::Sale.popBlack = sale(&SaleUI::Sale_1_Pop);
    GameMenuUI::Sale.popRed = sale(&SaleUI::Sale_2_Pop);
    GameMenuUI::Sale.onClose = [](engine::GameObject& panel, std::function<void()> closed) {
        if (auto* ui = panel.getComponent<SaleUI>()) ui->E_CloseSalePanel.Add(std::move(closed));
    };
}
