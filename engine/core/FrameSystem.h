#pragma once

#include <string>

namespace engine {

// A subsystem that takes part in the frame (UI, physics, animation, rendering, audio).
// The Engine calls these at their places in the frame order.
class FrameSystem {
public:
    virtual ~FrameSystem() = default;
    virtual void inputPhase() {}     // after input is read: UI press, release, click
    virtual void physicsStep() {}    // after the components' physics steps: triggers
    virtual void animationPhase() {} // after routines, before late updates
    virtual void renderPhase() {}    // draw the scene
    virtual void guiPhase() {}       // after the components' GUI hooks: overlay, present
    virtual void endOfFrame() {}
    virtual void sceneLoaded(const std::string&) {}
};

} // namespace engine
