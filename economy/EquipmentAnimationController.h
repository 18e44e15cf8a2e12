#pragma once

#include "engine/core/Component.h"

namespace engine {
class Animation;
}

// The preview model's idle posing: every 10 seconds it strikes its pose once
// ("Pose_Change"), then returns to its idle loop ("PoseIdle").
// Scene data: "isShowCheckAnimation" (the posing runs).
class EquipmentAnimationController : public engine::Component {
public:
    static constexpr float kPoseInterval = 10.f;

    void declareFields(engine::SceneFields& f) override;
    void start() override;
    void update() override;

    engine::Animation* m_Animation = nullptr;
    bool isShowCheckAnimation = true;
    float curTime = 0.f;
};
