/*
 * Binds the equipment screen's widgets by their path below the view's object, writes the currency
 * counts and runs the light animation of a star. InitiateView has to come first, since the other
 * methods work on the pointers it stores and skip those that are null. The animation is a chain of
 * tween callbacks: TweenAlphaSet plays the light forward, TweenAlphaBackPlayer plays it back, and
 * UpgradeFinish hides it and raises E_StarAnimationFinish. The steps share tempLightSpriteIndex,
 * the star being lit, and lightCallback_, the id of the one callback the view has registered.
 */
#include "economy/EquipmentView.h"

#include "economy/EconomyTools.h"

#include "data/PlayerPrefsManager.h"
#include "engine/ui/TweenAlpha.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISprite.h"
#include "framework/CountChange.h"

#include <string>

namespace {
constexpr const char* kScreen = "EquipmentView";
}

void EquipmentView::InitiateView() {
    const engine::Transform& root = transform();
    const std::string data = "UpUI_Parent/Data_Sprite/";
    diamondLabel = EconomyTools::Part<engine::UILabel>(root, data + "Diamond_Sprite/Diamond_Label", kScreen);
    goldLabel = EconomyTools::Part<engine::UILabel>(root, data + "Gold_Sprite/Gold_Label", kScreen);
    if (goldLabel) {
        cashChange = goldLabel->gameObject().getComponent<CountChange>();
        // A counter already on the label is reused, so two of them never compete for the same
        // text.
        if (!cashChange) cashChange = goldLabel->gameObject().addComponent<CountChange>();
    }
    const std::string board = "EquipmentBackBord_Sprite/";
    const std::string upper = board + "UpperParent/";
    suitNameLabel = EconomyTools::Part<engine::UILabel>(root, upper + "SuitName_Label", kScreen);
    AttackSpeed_Label = EconomyTools::Part<engine::UILabel>(
        root, upper + "Property_Parent/AttackSpeed_Sprite/Value_Label", kScreen);
    MoveSpeed_Label = EconomyTools::Part<engine::UILabel>(
        root, upper + "Property_Parent/MoveSpeed_Sprite/Value_Label", kScreen);
    LevelLimitObj = EconomyTools::Child(root, upper + "LevelLimit_Sprite", kScreen);
    LevelLimitLabel =
        EconomyTools::Part<engine::UILabel>(root, upper + "LevelLimit_Sprite/LevelLimit_Label", kScreen);
    equipBtnSprite = EconomyTools::Part<engine::UISprite>(root, board + "Equip_Button", kScreen);
    equipTextSprite = EconomyTools::Part<engine::UISprite>(root, board + "Equip_Button/Sprite", kScreen);
    // The literal is split because a hex escape takes every hex digit after it: joined up, the "e"
    // would become part of the escape and the path would no longer match.
    UpgradeBtn = EconomyTools::Child(root,
                                     board + std::string("Updat\x01"
                                                         "e_Button"),
                                     kScreen);
    // Taken once, before anything here moves the button; without the sprite the position stays at
    // zero.
    if (equipBtnSprite) EquipNormalPos = equipBtnSprite->transform().localPosition();
    StarLevelParent = EconomyTools::Child(root, upper + "StarLevel_Parent", kScreen);
    for (int k = 0; k < 8; ++k) {
        // Array slots count from 0 and object names from 1, so slot 7 holds Star_8.
        const std::string star = upper + "StarLevel_Parent/Star_" + std::to_string(k + 1);
        starSprites[k] = EconomyTools::Part<engine::UISprite>(root, star, kScreen);
        light_SpriteTween[k] = EconomyTools::Part<engine::TweenAlpha>(root, star + "/Light_Sprite", kScreen);
    }
    const std::string pop = "Panel_1/Upgrade_PopUp/";
    UpgradePop_Obj = EconomyTools::Child(root, "Panel_1/Upgrade_PopUp", kScreen);
    AttackValuePop_Label =
        EconomyTools::Part<engine::UILabel>(root, pop + "AttackSpeedBackDrop/Value_Label", kScreen);
    MoveValuePop_Label =
        EconomyTools::Part<engine::UILabel>(root, pop + "MoveSpeedBackDrop/Value_Label", kScreen);
    UpgradeMoneyCost_Label =
        EconomyTools::Part<engine::UILabel>(root, pop + "Cost_Sprite/CostCount_Label", kScreen);
}

void EquipmentView::UpdateData() {
    if (diamondLabel) diamondLabel->setText(std::to_string(PlayerPrefsManager::Diamond()));
    if (goldLabel) goldLabel->setText(std::to_string(PlayerPrefsManager::Gold()));
    // A count-up in progress would overwrite the new value on its next frame.
    if (cashChange) {
        cashChange->isValueChange = false;
        cashChange->currentValue = cashChange->targetValue = PlayerPrefsManager::Gold();
    }
}

void EquipmentView::UpdateDataDynamic(int current, int target) {
    if (cashChange) cashChange->SetTargetValue(current, target);
}

void EquipmentView::TweenAlphaSet(int index) {
    if (index < 0 || index >= 8) return;
    engine::TweenAlpha* light = light_SpriteTween[static_cast<std::size_t>(index)];
    engine::TweenAlpha* previous = light_SpriteTween[static_cast<std::size_t>(tempLightSpriteIndex)];
    // This must run before tempLightSpriteIndex changes. A callback left on an interrupted light
    // would later act on the new star's index and turn the wrong light around.
    if (previous && lightCallback_) previous->removeOnFinished(lightCallback_);
    lightCallback_ = 0;
    tempLightSpriteIndex = index;
    if (engine::UISprite* star = starSprites[static_cast<std::size_t>(index)])
        star->gameObject().setActive(true);
    // With no light to play, the chain ends at once, so whoever waits for E_StarAnimationFinish
    // still hears from it.
    if (!light) {
        UpgradeFinish();
        return;
    }
    light->gameObject().setActive(true);
    lightCallback_ = light->addOnFinished([this] { TweenAlphaBackPlayer(); });
    light->playForward();
}

void EquipmentView::TweenAlphaBackPlayer() {
    engine::TweenAlpha* light = light_SpriteTween[static_cast<std::size_t>(tempLightSpriteIndex)];
    if (!light) return;
    // The forward callback has to go first, or the end of the reverse run would call this method
    // again and replay the light.
    light->removeOnFinished(lightCallback_);
    lightCallback_ = light->addOnFinished([this] { UpgradeFinish(); });
    light->playReverse();
}

void EquipmentView::UpgradeFinish() {
    engine::TweenAlpha* light = light_SpriteTween[static_cast<std::size_t>(tempLightSpriteIndex)];
    if (light) {
        light->removeOnFinished(lightCallback_);
        light->gameObject().setActive(false);
    }
    // Cleared before the event, because a handler may call TweenAlphaSet for another star, and
    // clearing afterwards would lose the id that call had just stored.
    lightCallback_ = 0;
    E_StarAnimationFinish();
}
