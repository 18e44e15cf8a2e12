#pragma once

#include <glm/glm.hpp>

// Small maths helpers of the game.
class Tools {
public:
    Tools() = delete;

    // The point at t = time on the quadratic Bezier curve from `from` over `middle` to `to`.
    static glm::vec3 BezierLine_2_Count(const glm::vec3& from, const glm::vec3& middle, const glm::vec3& to,
                                        float time);
};
