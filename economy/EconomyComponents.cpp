/*
 * Makes the economy components known to the engine's registry and then installs the shop and
 * purchase hooks. The strings are the keys under which the types are registered, so renaming a
 * class must leave its string alone unless whatever looks it up changes too.
 */
#include "economy/EconomyComponents.h"

#include "economy/CareerShopLink.h"
#include "economy/DisplayControll.h"
#include "economy/EquipControllUI.h"
#include "economy/EquipmentAnimationController.h"
#include "economy/EquipmentCameraController.h"
#include "economy/EquipmentController.h"
#include "economy/PlayerRotate.h"
#include "economy/PurchaseCredit.h"
#include "economy/RewardPopUp.h"
#include "economy/SaleUI.h"
#include "economy/ShopManager.h"
#include "economy/SkillShowModel.h"
#include "economy/SkillUI.h"

#include "engine/core/ComponentRegistry.h"

void registerEconomyComponents() {
    auto& registry = engine::ComponentRegistry::instance();
    registry.add<EquipmentController>("EquipmentController");
    registry.add<SkillUI>("SkillUI");
    registry.add<SkillShowModel>("SkillShowModel");
    registry.add<ShopManager>("ShopManager");
    registry.add<SaleUI>("SaleUI");
    registry.add<RewardPopUp>("RewardPopUp");
    registry.add<DisplayControll>("DisplayControll");
    registry.add<PlayerRotate>("PlayerRotate");
    registry.add<EquipmentAnimationController>("EquipmentAnimationController");
    registry.add<EquipmentCameraController>("EquipmentCameraController");
    registry.add<EquipControllUI>("EquipControllUI");
    CareerShopLink::Install();
    PurchaseCredit::Install();
}
