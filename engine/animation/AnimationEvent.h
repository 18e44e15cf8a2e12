#pragma once

#include <string>

namespace engine {

// A call placed in a clip: when playback crosses `time` (seconds), the receiver named
// `function` on the player's object is called with `param`.
struct AnimationEvent {
    float time = 0.f;
    std::string function;
    std::string param;
};

} // namespace engine
