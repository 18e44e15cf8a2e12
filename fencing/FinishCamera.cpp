/*
 * Eases the camera into a wide closing shot while a win or lose clip plays. Each lateUpdate
 * gathers points on the score machine and the fencers, asks Framing for the x and view angle that
 * hold them, and moves a share of the way there. The eased values live in members from the first
 * finishing frame until finishing() turns false.
 */
#include "fencing/FinishCamera.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "fencing/FencerAnimator.h"
#include "fencing/FencerController.h"

#include <algorithm>
#include <cmath>

void FinishCamera::declareFields(engine::SceneFields& f) {
    f.add("scoreMachine", scoreMachineName, "ScoreMachine");
    f.add("machineSize", machineSize, glm::vec2(2.6f, 1.0f));
    f.add("margin", margin, 0.06f);
    f.add("speed", speed, 2.5f);
}

// IsPlaying stays true while a clip fades out, so the shot lasts through the fade.
bool FinishCamera::finishing() const {
    engine::World* w = engine::World::current();
    if (!w) return false;
    for (FencerController* f : w->findObjectsOfType<FencerController>())
        if (FencerAnimator* a = f->Animator(); a && (a->IsPlaying("Win") || a->IsPlaying("Lose")))
            return true;
    return false;
}

glm::vec2 FinishCamera::Framing(const engine::Camera& camera, const std::vector<glm::vec3>& points,
                                float margin, float minFov) {
    const engine::Transform& t = camera.transform();
    const glm::vec3 right = t.rotation() * glm::vec3(1, 0, 0), up = t.rotation() * glm::vec3(0, 1, 0),
                    forward = t.rotation() * glm::vec3(0, 0, 1);
    if (points.empty()) return {t.position().x, minFov};
    // Centre along the piste between the outermost points...
    float lo = points.front().x, hi = lo;
    for (const glm::vec3& p : points) {
        lo = std::min(lo, p.x);
        hi = std::max(hi, p.x);
    }
    glm::vec3 eye = t.position();
    // The eye is centred before the loop below, since the angles must be measured from where the
    // camera will end up.
    eye.x = (lo + hi) * 0.5f;
    // ... then open the view until the farthest of them (up, down or aside) fits.
    const float aspect = std::max(camera.aspect(), 0.1f);
    float needed = 0.f;
    for (const glm::vec3& p : points) {
        const glm::vec3 d = p - eye;
        const float depth = glm::dot(d, forward);
        // Points beside or behind the camera are skipped: a tiny or negative depth would give a
        // useless ratio.
        if (depth < 0.05f) continue;
        needed = std::max(needed, std::fabs(glm::dot(d, up)) / depth);
        // The field of view is vertical, so sideways ratios are divided by the aspect.
        needed = std::max(needed, std::fabs(glm::dot(d, right)) / depth / aspect);
    }
    // A point 3 aside at depth 6 with aspect 2 needs 0.25; margin 0.06 makes that 0.25 / 0.88 =
    // 0.284, about 31.7 degrees. The lower bound 0.1 keeps the divisor positive for large margins.
    const float fov = glm::degrees(2.f * std::atan(needed / std::max(1.f - 2.f * margin, 0.1f)));
    return {eye.x, std::clamp(std::max(fov, minFov), 1.f, 120.f)};
}

void FinishCamera::lateUpdate() {
    // The framing only changes what is drawn: with nothing drawn there is nothing to frame.
    if (!engine::RenderSystem::drawing()) return;
    auto* camera = getComponent<engine::Camera>();
    if (!camera) return;
    if (!finishing()) {
        active_ = false;
        return;
    }
    if (!machine_)
        if (engine::World* w = engine::World::current()) machine_.reset(w->find(scoreMachineName));
    if (!active_) {
        active_ = true;
        x_ = transform().position().x;
        // The view at the start is also the floor passed to Framing, so the shot never aims
        // narrower than it.
        fov_ = startFov_ = camera->fieldOfView();
    }
    std::vector<glm::vec3> points;
    if (engine::GameObject* m = machine_.get()) {
        const glm::vec3 c = m->transform().position();
        // Corners of the upright face: a size of 2.6 by 1.0 gives offsets of 1.3 and 0.5 either
        // way.
        for (float sx : {-0.5f, 0.5f})
            for (float sy : {-0.5f, 0.5f})
                points.push_back(c + glm::vec3(sx * machineSize.x, sy * machineSize.y, 0.f));
    }
    if (engine::World* w = engine::World::current())
        for (FencerController* f : w->findObjectsOfType<FencerController>()) {
            const glm::vec3 p = f->transform().position();
            points.push_back(p);
            points.push_back(p + glm::vec3(0.f, 1.9f, 0.f));
        }
    const glm::vec2 target = Framing(*camera, points, margin, startFov_);
    // Capped at 1 so a long frame lands on the target instead of passing it. At speed 2.5 and 0.02
    // s, 5% of the remaining way is covered.
    const float k = std::min(1.f, speed * engine::Time::deltaTime());
    x_ += (target.x - x_) * k;
    fov_ += (target.y - fov_) * k;
    glm::vec3 p = transform().position();
    p.x = x_;
    transform().setPosition(p);
    camera->setFieldOfView(fov_);
}
