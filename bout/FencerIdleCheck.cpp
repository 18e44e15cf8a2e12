/*
 * Judges from the animation player alone whether a fencer is at rest; movement of its transform is
 * not considered.
 */
#include "bout/FencerIdleCheck.h"

#include "engine/animation/Animation.h"
#include "engine/core/GameObject.h"
#include "framework/AnimationName.h"

bool FencerIdleCheck::IsIdleOrStill(engine::GameObject& fencer) {
    const auto* animation = fencer.getComponentInChildren<engine::Animation>(true);
    if (!animation) return true;
    return animation->isPlaying(AnimationName::Idle) || !animation->isPlaying();
}
