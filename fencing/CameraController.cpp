/*
 * Drives the camera in one of two ways: a stored callback that lateUpdate() invokes, or a timed
 * entrance routine, with isCameraAnimaNow keeping the callback quiet during the flight. awake()
 * records the starting position and field of view, which the framings and the flight later refer
 * back to, so it must run before them. The fencers' transforms have to be supplied before a
 * framing has any effect, because both return early without them.
 */
#include "fencing/CameraController.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "framework/Tools.h"

#include <cmath>

void CameraController::awake() {
    tempCamera.reset(getComponent<engine::Camera>());
    if (engine::Camera* cam = tempCamera.get()) origin_View = cam->fieldOfView();
    originPosition = transform().position();
    // Distance from the plane z = 0, which Pattern_1() passes as the depth at which it measures
    // the view: a camera at z = -6 gives 6.
    position_Z = std::fabs(originPosition.z);
}

glm::vec3 CameraController::CameraPosition() const {
    return transform().position();
}
void CameraController::CameraPosition(const glm::vec3& position) {
    transform().setPosition(position);
}

void CameraController::InitiatePattern_0_Data(engine::Transform* player) {
    playerTransform = player;
}

void CameraController::InitiatePattern_1_Data(engine::Transform* player, engine::Transform* enemy) {
    playerTransform = player;
    enemyTransform = enemy;
}

// Clearing before adding keeps a single framing in the callback. Pattern 0 ignores `target` and
// restores the field of view that pattern 1 may have changed; an index other than 0 or 1 changes
// nothing.
void CameraController::SetCameraPattern(int index, engine::Transform* target) {
    if (index == 0) {
        CameraPattern.Clear();
        CameraPattern.Add([this] { Pattern_0(); });
        if (engine::Camera* cam = tempCamera.get()) cam->setFieldOfView(origin_View);
    } else if (index == 1) {
        enemyTransform = target;
        CameraPattern.Clear();
        CameraPattern.Add([this] { Pattern_1(); });
    }
}

void CameraController::lateUpdate() {
    if (!isCameraAnimaNow && CameraPattern) CameraPattern.Invoke();
}

void CameraController::Pattern_0() {
    if (!playerTransform) return;
    glm::vec3 p = CameraPosition();
    const float d = playerTransform->position().x - p.x;
    // Within 0.1 of the fencer the camera rests. Beyond that it covers a share of the gap each
    // frame: a gap of 1 at a frame time of 0.02 moves it by 0.03.
    if (std::fabs(d) > 0.1f) {
        p.x += d * moveRatio * engine::Time::deltaTime();
        CameraPosition(p);
    }
}

void CameraController::Pattern_1() {
    engine::Camera* cam = tempCamera.get();
    if (!playerTransform || !enemyTransform || !cam) return;
    const float dt = engine::Time::deltaTime();
    const float a = cam->viewportToWorldPoint(glm::vec3(viewLeft.x, viewLeft.y, position_Z)).x;
    const float b = cam->viewportToWorldPoint(glm::vec3(viewRight.x, viewRight.y, position_Z)).x;
    const float px = playerTransform->position().x;
    const float ex = enemyTransform->position().x;
    // How far the fencers' spread exceeds the visible width less offset_X at each edge, with the
    // enemy expected at the greater x. For edges at -3 and 3 the room is 5: fencers 6 apart give g
    // = 1 and widen the view, 4 apart give -1 and narrow it. Between -0.5 and 0 nothing changes,
    // which keeps the view from flickering between the two.
    const float g = (ex - px) - ((b - offset_X) - (a + offset_X));
    if (g > 0.f)
        cam->setFieldOfView(cam->fieldOfView() + dt * g * viewChangeVelocity * 5.f);
    else if (g < moveDelta_X && cam->fieldOfView() > origin_View)
        cam->setFieldOfView(cam->fieldOfView() + g * viewChangeVelocity * dt);
    glm::vec3 p = CameraPosition();
    const float c = p.x - (px + ex) / 2.f;
    if (c > 0.1f || c < -0.1f) {
        p.x -= c * moveRatio * dt;
        CameraPosition(p);
    }
}

// The lists belong together: each segment needs two neighbouring positions and angles, one control
// point and one duration. The control point lies 0.5 behind and above the end position on a 15
// degree slope, so the camera arrives along that line.
void CameraController::SetCameraEntranceParameter() {
    posVectors = {glm::vec3(0.f, 4.f, -5.3f), originPosition};
    eulerVectors = {glm::vec3(15.f, 0.f, 0.f), glm::vec3(15.f, 0.f, 0.f)};
    const float tan15 = std::tan(glm::radians(15.f));
    positionBezier = {originPosition + 0.5f * glm::normalize(glm::vec3(0.f, tan15, -1.f))};
    animaTime = {1.f};
    isCameraAnimaNow = true;
}

void CameraController::StartCameraEntranceAnimation() {
    SetCameraEntranceParameter();
    // A flight still under way is stopped first, otherwise two routines would move the camera in
    // the same frame.
    if (entranceRoutine_) stopRoutine(entranceRoutine_);
    entranceRoutine_ = startRoutine(EntranceRoutine());
}

void CameraController::EntranceFrame(std::size_t segment, float elapsed) {
    // The last frame of a segment can pass its duration, so the straight blend and the angles use
    // the clamped value and end exactly on the next key.
    const float u = elapsed / animaTime[segment];
    const float uc = glm::clamp(u, 0.f, 1.f);
    const glm::vec3& from = posVectors[segment];
    const glm::vec3& to = posVectors[segment + 1];
    const glm::vec3& control = positionBezier[segment];
    if (from == control || to == control)
        CameraPosition(glm::mix(from, to, uc));
    else
        CameraPosition(Tools::BezierLine_2_Count(from, control, to, u));
    transform().setEulerAngles(glm::mix(eulerVectors[segment], eulerVectors[segment + 1], uc));
}

engine::Routine CameraController::EntranceRoutine() {
    std::size_t segment = 0;
    float elapsed = 0.f;
    CameraPosition(posVectors[0]);
    transform().setEulerAngles(eulerVectors[0]);
    while (true) {
        co_await engine::WaitFrame{};
        elapsed += engine::Time::deltaTime();
        EntranceFrame(segment, elapsed);
        if (elapsed >= animaTime[segment]) {
            // A segment ends at position segment + 1, so with two positions segment 0 is the last
            // (0 + 2 >= 2). Listeners of E_EntranceFinish run while the flag is still set.
            if (segment + 2 >= posVectors.size()) {
                E_EntranceFinish.Invoke();
                isCameraAnimaNow = false;
                co_return;
            }
            ++segment;
            elapsed = 0.f;
        }
    }
}

void CameraController::ResetCameraPosition() {
    CameraPosition(originPosition);
}
