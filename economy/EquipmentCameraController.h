#pragma once

#include "engine/core/Component.h"

#include <glm/glm.hpp>

// Moves the equipment camera in to the demonstration and back out, in a straight line
// over cameraMoveTime seconds. Scene data: "targetPos", "cameraMoveTime".
class EquipmentCameraController : public engine::Component {
public:
    void declareFields(engine::SceneFields& f) override;
    void awake() override;
    void update() override;

    void CameraMoveStart(bool isFoward);

    glm::vec3 orignPos{0.f};
    glm::vec3 targetPos{-0.3f, 1.5f, 8.f};
    float cameraMoveTime = 1.f;
    bool isMoveStart = false;
    float moveTime = 0.f;
    glm::vec3 from{0.f};
    glm::vec3 to{0.f};
};
