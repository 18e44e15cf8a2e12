/*
 * Checks a countdown that reports every new whole number of seconds left through E_TimeChange. The
 * fixture subscribes before a test sets any length and collects the reports in a vector. SetLength
 * gives the timer its time, but stepping the harness counts it down only after TimeStart.
 */
#include "framework/MyTimer.h"
#include "engine/core/Time.h"
#include "tests/harness/ScenarioHarness.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class Timer : public ::testing::Test {
protected:
    Timer() {
        timer = h.world().createObject("Main Camera")->addComponent<MyTimer>();
        timer->E_TimeChange.Add([this](int remainingTime) { reports.push_back(remainingTime); });
    }
    ScenarioHarness h;
    MyTimer* timer = nullptr;
    std::vector<int> reports;
};

TEST_F(Timer, ThreeAndAHalfSecondsReportTwoOneZeroThenStop) {
    timer->SetLength(3.5f);
    // The whole part of the length is the starting value and is not reported, so the first report
    // is 2.
    EXPECT_EQ(timer->lastTimeValue, 3);
    timer->TimeStart();
    h.stepSeconds(3.4f);
    // After 3.4 s about 0.1 s is left. Its whole part is 0, so 0 is reported before the time has
    // fully run out.
    EXPECT_EQ(reports, (std::vector<int>{2, 1, 0}));
    h.stepSeconds(2.f);
    EXPECT_EQ(reports, (std::vector<int>{2, 1, 0}));
    EXPECT_LT(timer->timeLength, 0.f);
    EXPECT_GT(timer->timeLength, -0.05f) << "it stops counting once below 0";
    EXPECT_EQ(timer->RemainingTime(), 0);
    EXPECT_EQ(timer->UseTime(), 3);
}

TEST_F(Timer, SixtySecondsReportEachWholeSecondOnce) {
    timer->SetLength(60.f);
    timer->TimeStart();
    h.stepSeconds(61.f);
    // 60 itself is not reported, which leaves the 60 values from 59 down to 0.
    ASSERT_EQ(reports.size(), 60u);
    for (int i = 0; i < 60; ++i)
        EXPECT_EQ(reports[static_cast<std::size_t>(i)], 59 - i);
}

TEST_F(Timer, ANewOrPausedTimerReportsNothingAndKeepsItsTime) {
    timer->SetLength(10.f);
    h.stepSeconds(2.f);
    EXPECT_TRUE(reports.empty()) << "a new timer waits to be started";
    EXPECT_FLOAT_EQ(timer->timeLength, 10.f);

    timer->TimeStart();
    h.stepSeconds(1.5f);
    timer->TimePause();
    const float left = timer->timeLength;
    const auto soFar = reports;
    h.stepSeconds(3.f);
    EXPECT_EQ(reports, soFar);
    EXPECT_FLOAT_EQ(timer->timeLength, left);
    // With 8.5 s left, 8 whole seconds remain. The time used is 10 - 8 = 2, not 1.5 cut down to 1.
    EXPECT_EQ(timer->RemainingTime(), 8);
    EXPECT_EQ(timer->UseTime(), 2);

    // SetLength leaves the pause state alone.
    timer->SetLength(5.f);
    EXPECT_TRUE(timer->isPause);
}

TEST_F(Timer, TheBoutClockStandsStillWhileTheGameIsPaused) {
    timer->SetLength(30.f);
    timer->TimeStart();
    h.stepSeconds(1.f);
    // The time scale is global, so it's set back to 1 below before the clock is expected to move
    // again.
    engine::Time::setTimeScale(0.f);
    const float left = timer->timeLength;
    h.stepSeconds(5.f);
    EXPECT_FLOAT_EQ(timer->timeLength, left);
    engine::Time::setTimeScale(1.f);
    h.stepSeconds(1.f);
    EXPECT_LT(timer->timeLength, left);
}

TEST_F(Timer, NegativeLengthIsAlreadyOver) {
    timer->SetLength(-1.f);
    // The whole-second value stops at 0 even though the length itself stays negative.
    EXPECT_EQ(timer->lastTimeValue, 0);
    EXPECT_EQ(timer->RemainingTime(), 0);
    timer->TimeStart();
    h.step(10);
    EXPECT_TRUE(reports.empty());
    // Started, yet unchanged after ten frames: a timer below 0 no longer counts.
    EXPECT_FLOAT_EQ(timer->timeLength, -1.f);
}

} // namespace
