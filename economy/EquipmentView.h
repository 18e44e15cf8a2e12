#pragma once

#include "framework/MVCName.h"
#include "framework/MVC_View.h"
#include "framework/Void_NoneHandler.h"

#include "engine/ui/UITweener.h"

#include <array>
#include <glm/glm.hpp>

namespace engine {
class GameObject;
class TweenAlpha;
class UILabel;
class UISprite;
} // namespace engine

class CountChange;

// What the equipment screen draws: the currency counts, the suit's name and speeds, the
// eight-star level row with its light animation, the equip button and the upgrade pop-up.
class EquipmentView : public MVC_View {
public:
    void InitiateName() override { _name = MVCName::Equipment; }

    // Finds the screen's objects below the view's object; stores the equip button's place.
    void InitiateView();
    // The diamond and gold labels show the stored values.
    void UpdateData();
    // The gold label counts up from current to target (after a rewarded video).
    void UpdateDataDynamic(int current, int target);
    // Star `index` lights up and fades back; E_StarAnimationFinish follows.
    void TweenAlphaSet(int index);
    void TweenAlphaBackPlayer();
    void UpgradeFinish();

    engine::UILabel* diamondLabel = nullptr;
    engine::UILabel* goldLabel = nullptr;
    CountChange* cashChange = nullptr;
    engine::UILabel* suitNameLabel = nullptr;
    engine::UILabel* AttackSpeed_Label = nullptr;
    engine::UILabel* MoveSpeed_Label = nullptr;
    engine::UILabel* LevelLimitLabel = nullptr;
    engine::GameObject* LevelLimitObj = nullptr;
    engine::UISprite* equipBtnSprite = nullptr;
    engine::UISprite* equipTextSprite = nullptr;
    engine::GameObject* UpgradeBtn = nullptr;
    glm::vec3 EquipNormalPos{0.f};
    engine::GameObject* StarLevelParent = nullptr;
    std::array<engine::UISprite*, 8> starSprites{};
    std::array<engine::TweenAlpha*, 8> light_SpriteTween{};
    int tempLightSpriteIndex = 0;
    Void_NoneHandler E_StarAnimationFinish;
    engine::GameObject* UpgradePop_Obj = nullptr;
    engine::UILabel* AttackValuePop_Label = nullptr;
    engine::UILabel* MoveValuePop_Label = nullptr;
    engine::UILabel* UpgradeMoneyCost_Label = nullptr;

private:
    // The view's own finished callback on the light that is playing (other callbacks on
    // the same light, such as the guide's, are left alone).
    engine::UITweener::CallbackId lightCallback_ = 0;
};
