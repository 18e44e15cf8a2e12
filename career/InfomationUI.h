#pragma once

#include "framework/Void_NoneHandler.h"

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <array>
#include <string>

namespace engine {
class GameObject;
class UILabel;
class UISprite;
} // namespace engine

// The level information panel over the city map: the level's name and mode icon, the
// rule, the three star conditions with the stars already earned, the gold a win pays and
// the "En-garde!" start button that loads the fight scene. Closed by its close button or
// the back key, which hands control back to the map.
class InfomationUI : public engine::Component {
public:
    // What the panel shows for a level (the mode of each level is fixed).
    struct LevelFace {
        const char* iconSprite;
        const char* rule;
        std::array<const char*, 3> conditions;
    };
    static const LevelFace& FaceOf(int level);

    void awake() override;

    void InformationShow(bool isShow, int city, int level);
    void LevelInfoSet(int city, int level);
    void ConditionSet(int city, int level);
    void RewardSet(int city, int level);
    void RuleSet(int level);

    // Button actions (the button, or nullptr for the back key).
    void CloseBtnMethod(engine::GameObject* button);
    void StartBtnMethod(engine::GameObject* button);

    engine::Ref<engine::UISprite> levelSprite;
    engine::Ref<engine::UILabel> levelLabel;
    std::array<engine::Ref<engine::UISprite>, 3> starSprite;
    std::array<engine::Ref<engine::UILabel>, 3> conditionLabel;
    engine::Ref<engine::UILabel> cashLabel;
    engine::Ref<engine::UILabel> ruleLabel;
    Void_NoneHandler Event_CloseButton;
    engine::Ref<engine::UISprite> startBtnBack;
    engine::Ref<engine::UISprite> startBtnFoward;

private:
    engine::GameObject* startButton_ = nullptr;
    bool starting_ = false;
};
