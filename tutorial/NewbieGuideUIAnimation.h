#pragma once

#include "engine/core/Component.h"

#include <memory>

namespace engine {
class Material;
}

// A guide decoration whose texture scrolls downwards without end: every frame the main
// texture offset of its mesh renderer's material moves by 0.5 texture heights per second.
class NewbieGuideUIAnimation : public engine::Component {
public:
    static constexpr float kScrollSpeed = 0.5f;

    void awake() override;
    void update() override;

    std::shared_ptr<engine::Material> curMat;
};
