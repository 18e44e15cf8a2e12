#pragma once

#include "platform/VideoButtonBase.h"

// Doubles the bout's reward on the result screen for a watched rewarded video, at most
// kMaxPerDay times a day (the daily reset clears the count).
class VideoDouble_Button : public VideoButtonBase {
public:
    static constexpr int kMaxPerDay = 6;
    // Videos can be shown, one is ready and today's doublings are not used up.
    static bool CanShowDoubleBtn();

    void start() override;
    void OnZentuAdsSuccess() override;
};
