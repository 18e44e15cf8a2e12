/*
 * Drives a number that counts towards its target over several frames and checks the label, the
 * stored value and the time taken. SetTargetValue starts a count, harness steps advance it, and
 * isValueChange turning false marks the end. The fixture puts label and counter on one object and
 * lets a frame pass before the test begins.
 */
#include "framework/CountChange.h"
#include "engine/ui/UILabel.h"
#include "tests/harness/ScenarioHarness.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class Counting : public ::testing::Test {
protected:
    Counting() {
        engine::GameObject* g = h.world().createObject("Gold_Label");
        label = g->addComponent<engine::UILabel>();
        // No count can produce this text, so it shows whether the label has been written yet.
        label->setText("start");
        count = g->addComponent<CountChange>();
        h.step();
    }
    // Frames until the label shows the target, at most 10 s worth.
    int framesToFinish(int target) {
        int frames = 0;
        // The frame limit keeps a count that never ends from hanging the test; the checks below
        // then fail instead.
        while (count->isValueChange && frames < 600) {
            h.step();
            ++frames;
        }
        EXPECT_EQ(label->text(), std::to_string(target));
        EXPECT_EQ(count->CurrentValue(), target);
        return frames;
    }
    ScenarioHarness h;
    engine::UILabel* label = nullptr;
    CountChange* count = nullptr;
};

TEST_F(Counting, FindsTheLabelOnItsObject) {
    EXPECT_EQ(count->target.get(), label);
}

TEST_F(Counting, TheDistanceChoosesOneTwoOrThreeSeconds) {
    struct Case {
        int from, to;
        float seconds;
    };
    // The pairs sit on the edges of the ranges: a distance of 999 takes 1 s and 1000 takes 2 s,
    // 4999 still takes 2 s and 5000 takes 3 s.
    const Case cases[] = {
        {100, 600, 1.f}, {0, 999, 1.f}, {0, 1000, 2.f}, {0, 4999, 2.f}, {0, 5000, 3.f}, {-200, 90000, 3.f},
    };
    for (const Case& c : cases) {
        count->SetTargetValue(c.from, c.to);
        EXPECT_FLOAT_EQ(count->increment, static_cast<float>(c.to - c.from) / c.seconds)
            << c.from << "->" << c.to;
        EXPECT_EQ(label->text(), "start") << "the label is written from the next frame on";
        // No frame is stepped in this loop, so the count is switched off by hand and the next case
        // begins idle.
        count->isValueChange = false;
    }
}

TEST_F(Counting, CountsUpOverTheChosenDuration) {
    struct Case {
        int from, to;
        float seconds;
    };
    // Each frame's step is rounded up, so a count finishes a little early, never late.
    const Case cases[] = {{100, 600, 1.f}, {0, 1000, 2.f}, {0, 5000, 3.f}};
    for (const Case& c : cases) {
        count->SetTargetValue(c.from, c.to);
        h.step();
        const int shown = std::stoi(label->text());
        EXPECT_GT(shown, c.from);
        EXPECT_LT(shown, c.to);
        // The added 1 is the frame already stepped above.
        const int frames = 1 + framesToFinish(c.to);
        // For 0 to 1000 a frame's step is 1000 / 2 / 60 = 8.33, rounded up to 9, which gives about
        // 112 frames, inside the allowed 108 to 121.
        EXPECT_LE(frames, static_cast<int>(c.seconds * 60.f) + 1) << c.to;
        EXPECT_GE(frames, static_cast<int>(c.seconds * 60.f * 0.9f)) << c.to;
    }
}

TEST_F(Counting, ALowerTargetIsShownOnTheNextFrame) {
    // Only upward counts are animated; from 600 to 100 no value in between is shown.
    count->SetTargetValue(600, 100);
    h.step();
    EXPECT_EQ(label->text(), "100");
    EXPECT_FALSE(count->isValueChange);
}

TEST_F(Counting, AnEqualTargetEndsAtOnce) {
    count->SetTargetValue(250, 250);
    // Even with no distance to cover, one frame is needed to write the label and drop the flag.
    EXPECT_EQ(framesToFinish(250), 1);
}

TEST(CountChangeAlone, WithoutALabelItCountsAndReportsTheMissingLabel) {
    ScenarioHarness h;
    auto* c = h.world().createObject("Bare")->addComponent<CountChange>();
    EXPECT_TRUE(h.logContains("has no label"));
    c->SetTargetValue(0, 10);
    // 120 frames are 2 s, twice the time a distance of 10 is given.
    h.step(120);
    EXPECT_EQ(c->CurrentValue(), 10);
}

} // namespace
