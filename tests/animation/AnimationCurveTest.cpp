/*
 * Checks how a curve evaluates between its keys, beyond them by wrap mode, and with too few keys,
 * and how it is read from JSON. easeInOut builds a two-key curve whose exact values smooth
 * computes separately, so the wrap cases compare against a formula instead of stored results. The
 * JSON test reads back the same shape and uses the same formula.
 */
#include "engine/animation/AnimationCurve.h"

#include <gtest/gtest.h>

#include <cmath>

using engine::AnimationCurve;
using engine::Keyframe;
using engine::WrapMode;

namespace {
// 0 at time 0 to 1 at time 1 with flat tangents: a smoothstep inside the range.
AnimationCurve easeInOut(WrapMode pre, WrapMode post) {
    AnimationCurve c({Keyframe{0.f, 0.f, 0.f, 0.f}, Keyframe{1.f, 1.f, 0.f, 0.f}});
    c.preWrapMode = pre;
    c.postWrapMode = post;
    return c;
}
// A cubic from 0 to 1 with zero slopes at both ends reduces to this: smooth(0.25) = 0.0625 * 2.5 =
// 0.15625, and smooth(0.75) = 0.5625 * 1.5 = 0.84375.
float smooth(float s) {
    return s * s * (3.f - 2.f * s);
}
} // namespace

TEST(AnimationCurveTest, EvaluatesInsideAndOutsideItsKeysByWrapMode) {
    struct Case {
        WrapMode pre, post;
        float t, expected;
    };
    // Loop takes the distance past a whole number of ranges, so -0.75 reads as 0.25 and 7.5 as
    // 0.5. PingPong runs back on odd passes: 1.25 reads as 0.75, 2.25 as 0.25, and -0.25 mirrors
    // to 0.25.
    const Case cases[] = {
        {WrapMode::ClampForever, WrapMode::ClampForever, 0.25f, smooth(0.25f)},
        {WrapMode::ClampForever, WrapMode::ClampForever, 0.5f, 0.5f},
        {WrapMode::ClampForever, WrapMode::ClampForever, 1.f, 1.f},
        {WrapMode::ClampForever, WrapMode::ClampForever, -2.f, 0.f},
        {WrapMode::ClampForever, WrapMode::ClampForever, 3.f, 1.f},
        {WrapMode::Once, WrapMode::Once, 3.f, 1.f},
        {WrapMode::Loop, WrapMode::Loop, 1.25f, smooth(0.25f)},
        {WrapMode::Loop, WrapMode::Loop, -0.75f, smooth(0.25f)},
        {WrapMode::Loop, WrapMode::Loop, 7.5f, 0.5f},
        {WrapMode::PingPong, WrapMode::PingPong, 1.25f, smooth(0.75f)},
        {WrapMode::PingPong, WrapMode::PingPong, 2.25f, smooth(0.25f)},
        {WrapMode::PingPong, WrapMode::PingPong, -0.25f, smooth(0.25f)},
        {WrapMode::Loop, WrapMode::ClampForever, -0.75f, smooth(0.25f)}, // each side its own mode
        {WrapMode::Loop, WrapMode::ClampForever, 1.75f, 1.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("t = " + std::to_string(c.t) + " pre " + engine::wrapModeName(c.pre) + " post " +
                     engine::wrapModeName(c.post));
        EXPECT_NEAR(easeInOut(c.pre, c.post).evaluate(c.t), c.expected, 1e-5f);
    }
}

TEST(AnimationCurveTest, TangentsShapeTheSegment) {
    // Unit slopes at both ends make a straight line; an infinite slope holds the value.
    AnimationCurve line({Keyframe{0.f, 0.f, 1.f, 1.f}, Keyframe{2.f, 2.f, 1.f, 1.f}});
    EXPECT_NEAR(line.evaluate(0.5f), 0.5f, 1e-5f);
    EXPECT_NEAR(line.evaluate(1.5f), 1.5f, 1e-5f);
    AnimationCurve stepped({Keyframe{0.f, 3.f, 0.f, INFINITY}, Keyframe{1.f, 5.f, 0.f, 0.f}});
    EXPECT_FLOAT_EQ(stepped.evaluate(0.99f), 3.f);
    EXPECT_FLOAT_EQ(stepped.evaluate(1.f), 5.f);
    // Three keys: each segment uses its own pair.
    AnimationCurve three(
        {Keyframe{0.f, 0.f, 0.f, 0.f}, Keyframe{1.f, 2.f, 0.f, 0.f}, Keyframe{2.f, 0.f, 0.f, 0.f}});
    // Halfway down the second segment, from 2 to 0 with flat ends.
    EXPECT_NEAR(three.evaluate(1.5f), 1.f, 1e-5f);
    EXPECT_NEAR(AnimationCurve::linear(0.f, 1.f, 1.f, 3.f).evaluate(0.25f), 1.5f, 1e-5f);
}

TEST(AnimationCurveTest, NoKeysIsZeroAndOneKeyIsConstant) {
    EXPECT_FLOAT_EQ(AnimationCurve().evaluate(0.3f), 0.f);
    AnimationCurve one({Keyframe{0.5f, 7.f, 1.f, 1.f}});
    // A single key leaves a range of length 0, which looping must not divide by.
    one.postWrapMode = WrapMode::Loop;
    for (float t : {-3.f, 0.5f, 10.f})
        EXPECT_FLOAT_EQ(one.evaluate(t), 7.f);
}

TEST(AnimationCurveTest, ReadsJsonAndSkipsMalformedKeys) {
    auto json = nlohmann::json::parse(R"({
        "keys": [{"time": 1, "value": 1, "inTangent": 0, "outTangent": 0},
                 {"time": "soon", "value": 9},
                 {"time": 0, "value": 0}],
        "preWrapMode": "loop", "postWrapMode": "pingpong"})");
    AnimationCurve c = AnimationCurve::fromJson(json, "test curve");
    // The key timed "soon" is dropped. The key at 0 gives no tangents, and they have to read as 0
    // for the smooth value below to hold.
    ASSERT_EQ(c.length(), 2u);
    EXPECT_FLOAT_EQ(c.keys()[0].time, 0.f); // sorted by time
    EXPECT_EQ(c.preWrapMode, WrapMode::Loop);
    EXPECT_EQ(c.postWrapMode, WrapMode::PingPong);
    EXPECT_NEAR(c.evaluate(1.25f), smooth(0.75f), 1e-5f);

    // Neither a number in place of the key list nor an unknown mode name may throw; both fall back
    // to defaults.
    AnimationCurve bad =
        AnimationCurve::fromJson(nlohmann::json::parse(R"({"keys": 3, "postWrapMode": "sideways"})"));
    EXPECT_EQ(bad.length(), 0u);
    EXPECT_EQ(bad.postWrapMode, WrapMode::ClampForever);
}
