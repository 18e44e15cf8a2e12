#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
}

class ReactionGameController;

// Plays the reaction game through its on-screen controls: it dismisses the first-time
// instructions, presses the control that matches each icon about reactionTime seconds
// after the icon appears, and once the winning count is reached it taps the gold display
// to collect.
class ReactionAutoplayBot : public engine::Component {
public:
    float reactionTime = 0.2f;
    // The reaction varies by up to this much either way.
    float reactionSpread = 0.05f;

    void Bind(ReactionGameController* game);
    void update() override;
    int presses = 0;

private:
    void Tap(engine::GameObject* control);
    engine::Ref<ReactionGameController> game_;
    engine::Ref<engine::GameObject> attack_, defence_, gold_;
    bool iconSeen_ = false;
    float waited_ = 0.f;
    float delay_ = 0.f;
    bool collected_ = false;
};
