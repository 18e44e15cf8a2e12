/*
 * Blends three points with weights that sum to 1: at t = 0.5 they are 0.25, 0.5 and 0.25.
 */
#include "framework/Tools.h"

glm::vec3 Tools::BezierLine_2_Count(const glm::vec3& from, const glm::vec3& middle, const glm::vec3& to,
                                    float time) {
    const float t = time;
    const float u = 1.f - t;
    return u * u * from + 2.f * t * u * middle + t * t * to;
}
