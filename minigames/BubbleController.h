#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <glm/glm.hpp>

#include <array>
#include <memory>

class BubbleObjectPool;
class HitBubblePlayerController;
class HitBubblesManager;

// One bubble of the bubble game: launched from a tube, it drifts down a steep slant until
// the blade strikes it during a lunge (a point) or it reaches the ground (a miss); either
// way it leaves 0.1 s later and goes back to its pool.
class BubbleController : public engine::Component {
public:
    static constexpr float kLeaveDelay = 0.1f;

    bool hasTouchSomething = false;
    bool canMove = false;
    glm::vec3 velocityDirection{0.f, -1.f, 0.f};
    float Angel = 70.f;
    float velocityValue = 1.f;
    float groundHeight = 0.2f;
    std::weak_ptr<BubbleObjectPool> pool;
    engine::Ref<HitBubblePlayerController> playerConroller;
    engine::Ref<HitBubblesManager> manager;

    void declareFields(engine::SceneFields& f) override;
    void start() override;
    void update() override;
    void onTriggerStay(engine::Collider& other) override;

    // The direction 'Angel' degrees below the horizontal, towards negative x.
    void SetDirection();
    // Launches the bubble from one of the first three positions, drawn uniformly.
    void BubbleShow(const std::array<glm::vec3, 3>& bornPositions);
    void BeHit();
    // Marks the bubble touched and stopped; a landing (scoreReduced) costs one miss.
    void DropToSometing(bool scoreReduced);
    // Seconds until the bubble goes back to its pool (negative: not leaving).
    float LeaveTimeLeft() const { return leaveLeft_; }

private:
    void Leave();
    float leaveLeft_ = -1.f;
};
