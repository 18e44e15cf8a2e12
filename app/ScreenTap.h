#pragma once

#include <glm/glm.hpp>
#include <string>

namespace engine {
class GameObject;
}

// Finding on-screen controls for taps from outside (the input script, the career
// autoplay): by the end of their path, at the centre of their collider, with the same
// hit test as a click.
struct ScreenTap {
    // The active object whose path ends with `path` (whole names: "Level_3" matches
    // ".../LevelButton_Parent/Level_3", not "MyLevel_3"); nullptr when none.
    static engine::GameObject* FindBySuffix(const std::string& path);
    // Where a tap on the object lands, in screen pixels (origin bottom left). False, with
    // the reason, when the object has no enabled collider or something else lies on top.
    static bool Locate(engine::GameObject& object, glm::vec2& screenPixel, std::string& why);
    // Whether the object can be tapped now.
    static bool Tappable(const std::string& path);
};
