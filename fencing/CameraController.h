#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "framework/Void_NoneHandler.h"

#include <glm/glm.hpp>

#include <vector>

namespace engine {
class Camera;
class Transform;
} // namespace engine

// The fight camera: a one-second fly-in from above and behind at the start of a bout,
// then, after all other per-frame updates, one of two framings: pattern 0 follows one
// fencer along the piste, pattern 1 keeps both in view by centring between them and
// widening or narrowing the field of view.
class CameraController : public engine::Component {
public:
    Void_NoneHandler CameraPattern;
    static constexpr float moveRatio = 1.5f;
    engine::Transform* playerTransform = nullptr;
    engine::Transform* enemyTransform = nullptr;
    glm::vec3 originPosition{0.f};
    glm::vec3 viewLeft{0.f, 0.5f, 0.f};
    glm::vec3 viewRight{1.f, 0.5f, 0.f};
    float origin_View = 60.f;
    float position_Z = 0.f;
    float offset_X = 0.5f;
    float moveDelta_X = -0.5f;
    float viewChangeVelocity = 10.f;
    engine::Ref<engine::Camera> tempCamera;
    std::vector<glm::vec3> posVectors;
    std::vector<glm::vec3> eulerVectors;
    std::vector<glm::vec3> positionBezier;
    std::vector<float> animaTime;
    bool isCameraAnimaNow = false;
    Void_NoneHandler E_EntranceFinish;

    glm::vec3 CameraPosition() const;
    void CameraPosition(const glm::vec3& position);

    void InitiatePattern_0_Data(engine::Transform* player);
    void InitiatePattern_1_Data(engine::Transform* player, engine::Transform* enemy);
    void SetCameraPattern(int index, engine::Transform* target);
    void StartCameraEntranceAnimation();
    void SetCameraEntranceParameter();
    void ResetCameraPosition();

    // The two framings, one frame of each (also callable by tests).
    void Pattern_0();
    void Pattern_1();

    void awake() override;
    void lateUpdate() override;

private:
    engine::Routine EntranceRoutine();
    void EntranceFrame(std::size_t segment, float elapsed);
    std::uint64_t entranceRoutine_ = 0;
};
