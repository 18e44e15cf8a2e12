/*
 * Advances the active players among those alive, once per animationPhase, by the frame's delta
 * time. The system constructed last is the one current() returns.
 */
#include "engine/animation/AnimationSystem.h"

#include "engine/animation/Animation.h"
#include "engine/core/Time.h"

#include <algorithm>

namespace engine {

namespace {
AnimationSystem* g_current = nullptr;
}

AnimationSystem::AnimationSystem() {
    g_current = this;
}

AnimationSystem::~AnimationSystem() {
    if (g_current == this) g_current = nullptr;
}

AnimationSystem* AnimationSystem::current() {
    return g_current;
}

void AnimationSystem::animationPhase() {
    const float dt = Time::deltaTime();
    // A copy: event receivers may enable or disable players.
    players_.assign(Animation::livePlayers().begin(), Animation::livePlayers().end());
    for (Animation* a : players_) {
        // Looked up afresh for each player: an event fired by an earlier one may have destroyed
        // this one.
        const auto& live = Animation::livePlayers();
        if (std::find(live.begin(), live.end(), a) == live.end()) continue;
        if (a->isActiveAndEnabled()) a->advance(dt);
    }
}

} // namespace engine
