#pragma once

#include "engine/core/Component.h"

#include <glm/glm.hpp>

#include <string>

namespace engine {
class UILabel;
class UISprite;
} // namespace engine

// One star condition row of the result screen: its background, its text, its star and
// its tick or cross. A met row is bright with a tick; an unmet row is dim with a cross.
class _GameFinishCondition : public engine::Component {
public:
    static constexpr const char* metBackgroundSpriteName = "finish_background3";
    static constexpr const char* unmetBackgroundSpriteName = "finish_background3_1";

    void awake() override;
    // Looks up the row's parts (once).
    void InitiateData();
    void IsFinishSet(bool isFinish);
    void SetDescription(const std::string& text);

    glm::vec4 winColor{0.7019608f, 0.9098039f, 1.f, 1.f};
    glm::vec4 loseColor{0.95686275f, 0.2509804f, 0.2509804f, 1.f};
    engine::UISprite* backGroundSprite = nullptr;
    engine::UILabel* conditionLabel = nullptr;
    engine::UISprite* starSprite = nullptr;
    engine::UISprite* markSprite = nullptr;

private:
    bool initiated_ = false;
};
