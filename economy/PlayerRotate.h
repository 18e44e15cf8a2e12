#pragma once

#include "engine/core/Component.h"

#include <glm/gtc/quaternion.hpp>

#include <map>

// Turns the suit preview about the vertical axis by dragging: a finger or the mouse
// moved sideways over the background (not over a control), or, on the desktop, the left
// and right keys (which the gamepad's stick and d-pad also send).
// Scene data: "rotation" (the first targetRotation, Euler degrees), "keySpeed" (degrees
// per second of a held key).
class PlayerRotate : public engine::Component {
public:
    static constexpr float coefficient = 3.f;
    static constexpr const char* kBackCollider = "BackCollider";

    void declareFields(engine::SceneFields& f) override;
    void awake() override;
    void update() override;

    // One frame's turn by a horizontal movement x (already scaled); x = 0 folds the
    // stored angle back into 0..360.
    void Turn(float x);
    // The horizontal movement of this frame's last touch (or the held mouse), 0 when the
    // drag began on a control.
    float DragMovement();

    bool isOnUI = false;
    float scale = 1.f;
    float targetEularAngel_Y = 0.f;
    glm::quat targetRotation{1.f, 0.f, 0.f, 0.f};

private:
    glm::vec3 firstRotation_{0.f};
    float keySpeed_ = 120.f;
    std::map<int, float> lastX_; // pointer id → x at the previous frame
};
