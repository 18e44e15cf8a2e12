#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
class Transform;
} // namespace engine

class BubbleController;
class HitBubblesManager;

// Plays the bubble game through its on-screen controls, as a finger or a key would: it
// keeps to the spot from which a lunge reaches all three tubes' paths, lunges when the next
// bubble will meet the blade, and once the winning score is reached it taps the gold
// display to collect.
class BubbleAutoplayBot : public engine::Component {
public:
    // Where the blade meets a bubble during the lunge, relative to the fencer: ahead of it
    // by `reach`, at the height `strikeHeight`, `strikeTime` seconds after the press.
    float reach = 1.8f;
    float strikeHeight = 1.25f;
    float strikeTime = 0.11f;
    float timeTolerance = 0.06f;
    float moveTolerance = 0.12f;
    float strikeTolerance = 0.7f;

    void Bind(HitBubblesManager* manager, engine::Transform* gameUI);
    void update() override;
    void onDisable() override;
    int presses = 0;

private:
    // The untouched bubble that reaches the strike height next, with its seconds to go
    // and its x there; nullptr when none is falling.
    BubbleController* NextBubble(float& seconds, float& strikeX) const;
    // The spot from which a lunge reaches the middle of the three tubes' paths.
    float Home() const;
    void Hold(engine::GameObject* control, bool& held, bool down);
    void Tap(engine::GameObject* control);
    void ReleaseAll();
    engine::Ref<HitBubblesManager> manager_;
    engine::Ref<engine::GameObject> forward_, back_, attack_, gold_;
    bool forwardHeld_ = false, backHeld_ = false, attackHeld_ = false;
    bool collected_ = false;
};
