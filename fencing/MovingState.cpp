/*
 * Slides a fencer along world x, one physics step at a time, and offers rounding to hundredths.
 */
#include "fencing/MovingState.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

#include <cfenv>
#include <cmath>

void MovingState::Move(float direction, float curveValue, float speed) const {
    if (!transform) return;
    // For an opponent, moving forward gives 1 x -1, so dx is negative.
    const float dx = direction * ForwardSign() * curveValue * speed * engine::Time::fixedDeltaTime();
    if (dx == 0.f) return;
    glm::vec3 p = transform->position();
    p.x += dx;
    transform->setPosition(p);
}

float MovingState::RoundHundredths(double value) {
    // nearbyint follows the current rounding mode, which is round-half-to-even by default.
    const int saved = std::fegetround();
    std::fesetround(FE_TONEAREST);
    // For 0.125 the product 12.5 rounds to 12, giving 0.12.
    const double r = std::nearbyint(value * 100.0) / 100.0;
    std::fesetround(saved);
    return static_cast<float>(r);
}
