#pragma once

#include "Canvas.h"

#include <array>
#include <string>

// One named image produced from a recipe entry, with its nine-slice border
// (left, bottom, right, top; zeros when the image does not stretch).
struct SpriteImage {
    std::string name;
    Canvas canvas;
    std::array<int, 4> border{0, 0, 0, 0};
};
