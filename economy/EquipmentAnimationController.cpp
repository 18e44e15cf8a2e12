/*
 * Counts frame time while the pose is at rest, cross-fades into it once the interval is reached,
 * and goes back to the idle clip when nothing plays. The player is looked up in start; without
 * one, update does nothing.
 */
#include "economy/EquipmentAnimationController.h"

#include "engine/animation/Animation.h"
#include "engine/animation/AnimationState.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneFields.h"
#include "engine/core/Time.h"

void EquipmentAnimationController::declareFields(engine::SceneFields& f) {
    f.add("isShowCheckAnimation", isShowCheckAnimation, true);
}

void EquipmentAnimationController::start() {
    m_Animation = gameObject().getComponentInChildren<engine::Animation>(true);
    if (!m_Animation)
        engine::Log::warning("EquipmentAnimationController: no animation player on the preview model");
}

void EquipmentAnimationController::update() {
    if (!isShowCheckAnimation || !m_Animation) return;
    const engine::AnimationState* pose = m_Animation->state("Pose_Change");
    // A normalized time of 0 is taken as the pose not running, so the timer stands still while it
    // plays.
    if (!pose || pose->normalizedTime() == 0.f) {
        if (curTime < kPoseInterval) {
            curTime += engine::Time::deltaTime();
        } else if (pose) {
            m_Animation->crossFade("Pose_Change");
            curTime = 0.f;
        }
    }
    if (!m_Animation->isPlaying() && m_Animation->state("PoseIdle")) m_Animation->crossFade("PoseIdle");
}
