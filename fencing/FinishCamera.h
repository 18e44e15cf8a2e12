#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <glm/glm.hpp>

#include <string>
#include <vector>

namespace engine {
class Camera;
class GameObject;
} // namespace engine

// The fight camera's last shot ("FinishCamera", on the fight camera after its
// CameraController): while a fencer plays its win or lose clip, the camera eases along the
// piste and widens until both fencers and the score machine are in the picture.
// Fields: "scoreMachine" (name or path of the machine), "machineSize" [w, h] (its face, in
// metres), "margin" (share of the picture kept free at the edges), "speed" (per second).
class FinishCamera : public engine::Component {
public:
    std::string scoreMachineName = "ScoreMachine";
    glm::vec2 machineSize{2.6f, 1.0f};
    float margin = 0.06f;
    float speed = 2.5f;

    void declareFields(engine::SceneFields& f) override;
    void lateUpdate() override;

    // The camera x and the vertical field of view (degrees) that show all of `points` from
    // `camera`'s height, depth and turn, with `margin` free; never narrower than `minFov`.
    static glm::vec2 Framing(const engine::Camera& camera, const std::vector<glm::vec3>& points, float margin,
                             float minFov);

private:
    bool finishing() const;
    engine::Ref<engine::GameObject> machine_;
    bool active_ = false;
    float x_ = 0.f, fov_ = 0.f, startFov_ = 0.f;
};
