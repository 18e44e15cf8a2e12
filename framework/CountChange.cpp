/*
 * Counts a shown number up frame by frame: SetTargetValue fixes the speed, and update adds whole
 * steps until the target is reached, then stops.
 */
#include "framework/CountChange.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include <cmath>
#include <string>

void CountChange::awake() {
    target = getComponent<engine::UILabel>();
    if (!target)
        engine::Log::error("CountChange on '" + gameObject().name() + "' has no label on its object");
}

void CountChange::SetTargetValue(int current, int targetVal) {
    currentValue = current;
    targetValue = targetVal;
    // Widening before the subtraction avoids int overflow. A distance of 3000 gets 2 seconds, so
    // 1500 per second.
    const long long distance = static_cast<long long>(targetVal) - current;
    const float seconds = distance <= 999 ? 1.f : distance <= 4999 ? 2.f : 3.f;
    increment = static_cast<float>(distance) / seconds;
    isValueChange = true;
}

void CountChange::update() {
    if (!isValueChange) return;
    // Rounding up keeps a slow count moving: 100 per second over a 0.016 second frame is 1.6, so
    // the step is 2.
    const double step = std::ceil(static_cast<double>(increment) * engine::Time::deltaTime());
    if (static_cast<double>(currentValue) + step < static_cast<double>(targetValue)) {
        currentValue += static_cast<int>(step);
    } else {
        currentValue = targetValue;
        isValueChange = false;
    }
    show();
}

void CountChange::show() {
    if (engine::UILabel* label = target.get()) label->setText(std::to_string(currentValue));
}
