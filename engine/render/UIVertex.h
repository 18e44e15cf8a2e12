#pragma once

#include <glm/glm.hpp>

namespace engine {

// One corner of a UI quad: position in window pixels (origin at the bottom left, y up,
// like pointer positions), texture coordinate (v = 0 at the top row of the texture's
// image, 1 at the bottom), and an RGBA colour (0..1) that multiplies the texel.
struct UIVertex {
    glm::vec2 position{0.f};
    glm::vec2 uv{0.f};
    glm::vec4 color{1.f};
};

} // namespace engine
