#pragma once

namespace engine {
class GameObject;
}

// Whether the fencer's animation player (on the fencer or below it) plays the "Idle" clip
// or nothing at all. A fencer without a player counts as still.
struct FencerIdleCheck {
    static bool IsIdleOrStill(engine::GameObject& fencer);
};
