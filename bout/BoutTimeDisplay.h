#pragma once

// The HUD's time label as the rules set it when a championship round starts over.
class BoutTimeDisplay {
public:
    virtual ~BoutTimeDisplay() = default;
    virtual void UpdateTime(int remainingTime) = 0;
};
