#pragma once

#include <functional>

// What the referee and the rules ask of the fight's screen controller: the HUD fade, the
// hand-over to the result screen, and the restart from the start lines after a touch.
class BoutFlow {
public:
    using Callback = std::function<void()>;

    virtual ~BoutFlow() = default;

    virtual void UITweenShow(bool isShow, float delayTime) = 0;
    virtual void Win() = 0;
    virtual void Lose() = 0;
    // Restarts the bout from the start lines with the ready sequence.
    virtual void ResetState() = 0;
    // The black-board flicker that hides a reset; either callback may be empty.
    virtual void BlackBoardColorTween(Callback callBack, Callback midCall) = 0;
};
