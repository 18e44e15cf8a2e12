#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
}

class GuideSceneController;

// The built-in bot of the guided first bout (--autoplay): it does what the hint asks, as
// a new player with a keyboard would. It holds a marked step control until its lesson is
// over, taps a marked action control once the board has darkened, and taps the screen once
// the coach has appeared. It presses the controls through the interface, so a control the
// lesson has not lifted cannot be pressed by it either. It waits while the pause panel is
// open. Sits beside the script on the main camera.
class GuideAutoplayBot : public engine::Component {
public:
    // Real seconds the bot reads a lesson before it presses (time may stand still).
    float thinkTime = 1.2f;
    int presses = 0;

    void update() override;
    void onDisable() override;

    // The control the current lesson marks and lets be pressed, or nullptr.
    static engine::GameObject* MarkedControl(const GuideSceneController& guide);

private:
    void Release();
    engine::Ref<engine::GameObject> held_;
    bool holding_ = false; // a step control, held until its marker goes
    int releaseIn_ = 0;    // frames until a tapped control is released
    float looked_ = 0.f;
    int pointerUpIn_ = 0;
};
