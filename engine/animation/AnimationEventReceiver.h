#pragma once

#include <string>

namespace engine {

// A component on an animation player's object that takes every clip event the player
// fires (besides the receivers registered by name with Animation::addEventReceiver).
class AnimationEventReceiver {
public:
    virtual ~AnimationEventReceiver() = default;
    virtual void onAnimationEvent(const std::string& function, const std::string& param) = 0;
};

} // namespace engine
