/*
 * Slides the camera's local position between its place at awake and the scene's target.
 * CameraMoveStart picks the direction and update carries the move out, frame by frame.
 */
#include "economy/EquipmentCameraController.h"

#include "engine/core/SceneFields.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

#include <algorithm>

void EquipmentCameraController::declareFields(engine::SceneFields& f) {
    f.add("targetPos", targetPos, glm::vec3(-0.3f, 1.5f, 8.f));
    f.add("cameraMoveTime", cameraMoveTime, 1.f);
}

void EquipmentCameraController::awake() {
    orignPos = transform().localPosition();
}

void EquipmentCameraController::update() {
    if (!isMoveStart) return;
    // With a move time of 1 second, a moveTime of 0.25 gives a quarter of the way; a move time of
    // zero or less jumps to the end.
    const float t = cameraMoveTime > 0.f ? std::min(moveTime / cameraMoveTime, 1.f) : 1.f;
    transform().setLocalPosition(from + (to - from) * t);
    if (moveTime > cameraMoveTime) {
        isMoveStart = false;
        moveTime = 0.f;
    } else {
        moveTime += engine::Time::deltaTime();
    }
}

void EquipmentCameraController::CameraMoveStart(bool isFoward) {
    from = isFoward ? orignPos : targetPos;
    to = isFoward ? targetPos : orignPos;
    isMoveStart = true;
}
