/*
 * Checks the shared random generator and the log's callbacks. Both are reached through static
 * calls, so a test seeds the generator before drawing from it, and removes its callbacks and turns
 * quiet mode off when done. The random tests cover repeatable sequences and the ends of ranges;
 * the log tests cover what a callback receives and what it may do while being called.
 */
#include "engine/core/Log.h"
#include "engine/core/Random.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

TEST(RandomNumbers, OneSeedGivesOneSequence) {
    engine::Random::seed(1234);
    std::vector<float> a;
    for (int i = 0; i < 20; ++i)
        a.push_back(engine::Random::value());
    engine::Random::seed(1234);
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(engine::Random::value(), a[static_cast<std::size_t>(i)]);
    engine::Random::seed(1235);
    EXPECT_NE(engine::Random::value(), a[0]);
}

TEST(RandomNumbers, IntegerRangesExcludeTheirUpperEnd) {
    engine::Random::seed(7);
    std::set<int> seen;
    for (int i = 0; i < 5000; ++i) {
        int v = engine::Random::range(0, 3);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 3);
        seen.insert(v);
    }
    // All three values must turn up in 5000 draws, so a range that never gave 2 would fail as
    // well.
    EXPECT_EQ(seen, (std::set<int>{0, 1, 2}));
    for (int i = 0; i < 1000; ++i)
        ASSERT_EQ(engine::Random::range(4, 5), 4);
    // An empty range, or one given backwards as in (6, 2), returns its first argument.
    EXPECT_EQ(engine::Random::range(5, 5), 5);
    EXPECT_EQ(engine::Random::range(6, 2), 6);
    for (int i = 0; i < 1000; ++i) {
        // The width of this range, 4294967295, does not fit in an int. The lower end is written as
        // a subtraction because 2147483648 is not an int literal.
        int v = engine::Random::range(-2147483647 - 1, 2147483647);
        ASSERT_LT(v, 2147483647);
    }
}

TEST(RandomNumbers, FloatRangesStayWithinBothEnds) {
    engine::Random::seed(99);
    float lo = 1.f, hi = 0.f;
    for (int i = 0; i < 20000; ++i) {
        float v = engine::Random::value();
        ASSERT_GE(v, 0.f);
        ASSERT_LE(v, 1.f);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
        float r = engine::Random::range(-2.f, 3.f);
        ASSERT_GE(r, -2.f);
        ASSERT_LE(r, 3.f);
    }
    // About 20 of 20000 even draws should fall below 0.001 and as many above 0.999, so both ends
    // are really approached.
    EXPECT_LT(lo, 0.001f);
    EXPECT_GT(hi, 0.999f);
    EXPECT_EQ(engine::Random::range(2.5f, 2.5f), 2.5f);
}

TEST(LogCallbacks, ReceiveMessageTraceAndKindUntilRemoved) {
    engine::Log::setQuiet(true);
    struct Line {
        std::string message, trace;
        engine::LogKind kind;
    };
    std::vector<Line> got;
    // Captures the local list by reference, so it must be removed before the test returns.
    int id = engine::Log::addCallback([&](const std::string& m, const std::string& t, engine::LogKind k) {
        got.push_back({m, t, k});
    });
    engine::Log::info("plain");
    engine::Log::warning("careful");
    engine::Log::error("broken");
    engine::Log::exception("thrown");
    engine::Log::assertion("asserted");
    ASSERT_EQ(got.size(), 5u);
    EXPECT_EQ(got[0].kind, engine::LogKind::Log);
    EXPECT_EQ(got[1].kind, engine::LogKind::Warning);
    EXPECT_EQ(got[2].kind, engine::LogKind::Error);
    EXPECT_EQ(got[3].kind, engine::LogKind::Exception);
    EXPECT_EQ(got[4].kind, engine::LogKind::Assertion);
    EXPECT_EQ(got[2].message, "broken");
    // The trace names the source file that made the log call.
    EXPECT_NE(got[2].trace.find("RandomLogTest.cpp"), std::string::npos) << got[2].trace;

    engine::Log::removeCallback(id);
    engine::Log::error("unheard");
    EXPECT_EQ(got.size(), 5u);
    engine::Log::setQuiet(false);
}

TEST(LogCallbacks, ACallbackMayLogAndRemoveItselfSafely) {
    engine::Log::setQuiet(true);
    int calls = 0, second = 0;
    int id = 0;
    // The id is captured by reference because it is only known once addCallback returns, after the
    // lambda is made.
    id = engine::Log::addCallback([&](const std::string&, const std::string&, engine::LogKind) {
        ++calls;
        engine::Log::error("from inside the callback"); // must not recurse
        engine::Log::removeCallback(id);
    });
    int id2 =
        engine::Log::addCallback([&](const std::string&, const std::string&, engine::LogKind) { ++second; });
    engine::Log::error("first");
    engine::Log::error("second");
    EXPECT_EQ(calls, 1);
    // Only "first" and "second" count. The message logged inside the callback reaches neither
    // callback, and the removal during a call does not make the other one miss its turn.
    EXPECT_EQ(second, 2);
    engine::Log::removeCallback(id2);
    engine::Log::setQuiet(false);
}

} // namespace
