#pragma once

#include "engine/core/Component.h"

#include <glm/glm.hpp>

#include <string>

namespace engine {
class Transform;
class UISprite;
} // namespace engine

// The small control panel of the skill demonstration ("PlayerControll"): the attack,
// skill and block buttons with the demonstrated set's icons, and a highlight on the
// control whose state is playing.
class EquipControllUI : public engine::Component {
public:
    void awake() override;

    void InitiateData();
    void EquiControllPanelShow(bool isShow);
    // 1 attack, 2 skill, 3 block; anything else hides the highlight.
    void LightPosChange(int index);
    void SkillChange(const std::string& skill_1, const std::string& skill_2, const std::string& skill_3);

    bool hasInitiateData = false;
    glm::vec3 attackPos{0.f};
    glm::vec3 skillPos{0.f};
    glm::vec3 defencePos{0.f};
    engine::UISprite* attackSprite = nullptr;
    engine::UISprite* skillSprite = nullptr;
    engine::UISprite* defenceSprite = nullptr;
    engine::Transform* lightTrans = nullptr;
};
