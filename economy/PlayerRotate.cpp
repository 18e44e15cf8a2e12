/*
 * Turns an object about its vertical axis from sideways pointer movement or held keys. Each update
 * takes one signed amount from DragMovement, lets Turn add it to a stored angle, and writes the
 * resulting rotation to the transform. Touches come before the mouse and the mouse before the
 * keys. The last x of a pointer is kept between frames, so movement is a difference and the first
 * frame of a press gives zero.
 */
#include "economy/PlayerRotate.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneFields.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/ui/UISystem.h"

#include <cmath>

namespace {
constexpr int kMousePointer = -1;

// A press over nothing, or over the object named kBackCollider, counts as background, and so does
// a missing UI system.
bool BeganOnControl() {
    engine::UISystem* ui = engine::UISystem::current();
    engine::GameObject* hovered = ui ? ui->hoveredObject() : nullptr;
    return hovered != nullptr && hovered->name() != PlayerRotate::kBackCollider;
}
} // namespace

void PlayerRotate::declareFields(engine::SceneFields& f) {
    f.add("rotation", firstRotation_, glm::vec3(0.f));
    f.add("keySpeed", keySpeed_, 120.f);
}

void PlayerRotate::awake() {
    // Makes a drag across the full width worth 800 units: on 1600 pixels the scale is 0.5, so 100
    // pixels give 50 units, which Turn makes 150 degrees.
    scale = 800.f / static_cast<float>(engine::Screen::width());
    targetEularAngel_Y = transform().localEulerAngles().y;
    targetRotation = engine::Transform::eulerToQuat(firstRotation_);
    if (firstRotation_ == glm::vec3(0.f)) targetRotation = transform().rotation();
}

float PlayerRotate::DragMovement() {
    engine::Input& input = engine::Input::current();
    const auto& touches = input.touches();
    if (!touches.empty()) {
        const engine::Touch& t = touches.back();
        if (t.phase == engine::TouchPhase::Began) {
            isOnUI = BeganOnControl();
            lastX_[t.fingerId] = t.position.x;
            return 0.f;
        }
        const auto it = lastX_.find(t.fingerId);
        // A finger with no stored x is measured against its own position, which gives zero instead
        // of a jump.
        const float last = it == lastX_.end() ? t.position.x : it->second;
        lastX_[t.fingerId] = t.position.x;
        if (t.phase == engine::TouchPhase::Ended || t.phase == engine::TouchPhase::Canceled)
            lastX_.erase(t.fingerId);
        if (isOnUI || t.phase != engine::TouchPhase::Moved) return 0.f;
        return (t.position.x - last) * scale;
    }
    // The mouse counts as one finger while its left button is held.
    if (input.getMouseButtonDown(0)) {
        isOnUI = BeganOnControl();
        lastX_[kMousePointer] = input.mousePosition().x;
        return 0.f;
    }
    if (input.getMouseButton(0)) {
        const auto it = lastX_.find(kMousePointer);
        const float last = it == lastX_.end() ? input.mousePosition().x : it->second;
        lastX_[kMousePointer] = input.mousePosition().x;
        return isOnUI ? 0.f : (input.mousePosition().x - last) * scale;
    }
    lastX_.erase(kMousePointer);
    // Keys (and the gamepad, which the window maps to them): degrees per second → the
    // same units as a drag, so that coefficient applies alike.
    float keys = 0.f;
    if (input.getKey(engine::Key::Left)) keys -= 1.f;
    if (input.getKey(engine::Key::Right)) keys += 1.f;
    // Turn multiplies by coefficient again: 120 degrees per second over 0.02 s gives 0.8 here and
    // 2.4 degrees there.
    return keys * keySpeed_ * engine::Time::unscaledDeltaTime() / coefficient;
}

void PlayerRotate::Turn(float x) {
    if (x != 0.f) {
        targetEularAngel_Y -= x * coefficient;
        targetRotation = engine::Transform::eulerToQuat(glm::vec3(0.f, targetEularAngel_Y, 0.f));
    } else if (targetEularAngel_Y < 0.f) {
        // An angle of -30 becomes 330. Whole turns leave the orientation alone, so targetRotation
        // needs no rebuild.
        targetEularAngel_Y = std::fmod(targetEularAngel_Y, 360.f) + 360.f;
    } else if (targetEularAngel_Y > 360.f) {
        targetEularAngel_Y = std::fmod(targetEularAngel_Y, 360.f);
    }
}

void PlayerRotate::update() {
    Turn(DragMovement());
    transform().setRotation(targetRotation);
}
