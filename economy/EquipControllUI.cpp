/*
 * Remembers where the three buttons sit and moves one highlight between those places. InitiateData
 * collects the positions and sprites once, and the other methods rely on it having run. Missing
 * parts are logged there and skipped later.
 */
#include "economy/EquipControllUI.h"

#include "economy/EconomyTools.h"

#include "engine/ui/UISprite.h"

namespace {
constexpr const char* kScreen = "EquipControllUI";
constexpr float kIconScale = 0.8f;
} // namespace

void EquipControllUI::awake() {
    InitiateData();
}

void EquipControllUI::InitiateData() {
    // A repeated call returns here, so this public method can be called ahead of awake without
    // collecting the parts twice.
    if (hasInitiateData) return;
    hasInitiateData = true;
    const engine::Transform& root = transform();
    auto place = [&root](const char* button, glm::vec3& pos) -> engine::UISprite* {
        engine::GameObject* b = EconomyTools::Child(root, button, kScreen);
        if (!b) return nullptr;
        pos = b->transform().localPosition();
        return EconomyTools::Part<engine::UISprite>(b->transform(), "Sprite", kScreen);
    };
    attackSprite = place("Attack_Button", attackPos);
    skillSprite = place("Skill_Button", skillPos);
    defenceSprite = place("Block_Button", defencePos);
    if (engine::GameObject* light = EconomyTools::Child(root, "Light_Sprite", kScreen))
        lightTrans = &light->transform();
}

void EquipControllUI::EquiControllPanelShow(bool isShow) {
    EconomyTools::SetActiveWithChildren(&gameObject(), isShow);
}

void EquipControllUI::LightPosChange(int index) {
    if (!lightTrans) return;
    const glm::vec3* pos = index == 1   ? &attackPos
                           : index == 2 ? &skillPos
                           : index == 3 ? &defencePos
                                        : nullptr;
    if (!pos) {
        lightTrans->gameObject().setActive(false);
        return;
    }
    // Moved before it is switched on, so it does not appear at the previous button first.
    lightTrans->setLocalPosition(*pos);
    lightTrans->gameObject().setActive(true);
}

void EquipControllUI::SkillChange(const std::string& skill_1, const std::string& skill_2,
                                  const std::string& skill_3) {
    auto icon = [](engine::UISprite* sprite, const std::string& name) {
        if (!sprite) return;
        sprite->setSpriteName(name);
        // The new sprite is sized first and the local scale is set last, so the icon ends at 0.8
        // in x and y however often it is changed.
        sprite->makePixelPerfect();
        sprite->transform().setLocalScale(glm::vec3(kIconScale, kIconScale, 1.f));
    };
    icon(attackSprite, skill_1);
    icon(skillSprite, skill_2);
    icon(defenceSprite, skill_3);
}
