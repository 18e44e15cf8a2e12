#pragma once

#include "engine/core/Component.h"
#include "framework/HandlerList.h"

// A countdown that announces each new whole second of the remaining time. A new timer is
// paused; SetLength sets the time, TimeStart runs it. Counting stops once the remaining
// time has dropped below 0.
class MyTimer : public engine::Component {
public:
    // Receives the remaining whole seconds (remainingTime).
    using TimeHandler = HandlerList<int>;

    void update() override;

    void SetLength(float time);
    void TimeStart() { isPause = false; }
    void TimePause() { isPause = true; }

    // 0 once the time is below 0, else the remaining time truncated to whole seconds.
    int RemainingTime() const;
    // Whole seconds used of the length last set.
    int UseTime() const;

    float SetTimeValue = 0.f;
    float timeLength = 0.f;
    int lastTimeValue = 0;
    bool isPause = true;
    TimeHandler E_TimeChange;
};
