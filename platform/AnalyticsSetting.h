#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class UILabel;
class UISprite;
} // namespace engine

// The settings panel's analytics switch: off until the player turns it on; the choice is
// stored and the running game starts or stops writing its analytics at once.
class AnalyticsSetting : public engine::Component {
public:
    void awake() override;
    void onEnable() override;
    void Toggle();

private:
    void Show();
    engine::Ref<engine::UILabel> label_;
    engine::Ref<engine::UISprite> sprite_;
};
