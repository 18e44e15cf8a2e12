#pragma once

#include "engine/core/FrameSystem.h"

#include <vector>

namespace engine {

class Animation;

// Plays every enabled animation player once per frame, in the engine's animation phase
// (after the routines, before the late updates). The app or test harness creates one and
// registers it with Engine::addSystem.
class AnimationSystem : public FrameSystem {
public:
    AnimationSystem();
    ~AnimationSystem() override;
    AnimationSystem(const AnimationSystem&) = delete;
    AnimationSystem& operator=(const AnimationSystem&) = delete;

    static AnimationSystem* current();

    void animationPhase() override;

private:
    std::vector<Animation*> players_; // scratch
};

} // namespace engine
