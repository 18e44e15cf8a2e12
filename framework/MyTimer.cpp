/*
 * Counts down by frame time and raises E_TimeChange only when the truncated second differs from
 * the last one.
 */
#include "framework/MyTimer.h"

#include "engine/core/Time.h"

namespace {
int wholeSeconds(float t) {
    return t < 0.f ? 0 : static_cast<int>(t);
}
} // namespace

void MyTimer::SetLength(float time) {
    SetTimeValue = time;
    timeLength = time;
    lastTimeValue = wholeSeconds(time);
}

int MyTimer::RemainingTime() const {
    return wholeSeconds(timeLength);
}

int MyTimer::UseTime() const {
    return static_cast<int>(SetTimeValue) - RemainingTime();
}

void MyTimer::update() {
    if (timeLength < 0.f || isPause) return;
    timeLength -= engine::Time::deltaTime();
    const int r = wholeSeconds(timeLength);
    // After SetLength(3) a first frame leaving 2.98 announces 2; a further drop to 2.5 stays
    // silent.
    if (r != lastTimeValue) {
        lastTimeValue = r;
        E_TimeChange(r);
    }
}
