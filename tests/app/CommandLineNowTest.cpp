/*
 * Feeds argument lists to the command line parser and checks what it accepts and what it refuses.
 * Parse turns a list of strings into an argv for each case; a refusal must return false with an
 * error that names the option, an acceptance must leave the expected value in the options. One
 * test leaves the parser aside and steps a ScenarioHarness to show that a clock with a set start
 * moves on with the game. That start is shared by the whole process, so the test gives it back at
 * the end.
 */
#include "app/CommandLine.h"

#include "tests/harness/ScenarioHarness.h"

#include "engine/core/Clock.h"

#include <gtest/gtest.h>

namespace {

// Takes args by value because argv needs writable pointers into strings that outlive the call. The
// program name goes first, so {"--msaa", "4"} reaches the parser with an argc of 3.
bool Parse(std::vector<std::string> args, CommandLine& options, std::string& error) {
    std::vector<char*> argv;
    static char program[] = "fencing";
    argv.push_back(program);
    for (auto& a : args)
        argv.push_back(a.data());
    return options.parse(static_cast<int>(argv.size()), argv.data(), error);
}

TEST(NowOption, AcceptsOnlyRealLocalTimes) {
    // Each value breaks the format in its own way: no time of day, hour 25, 30 February, a
    // character after the minutes, no date at all.
    for (const char* bad :
         {"2026-12-23", "2026-12-23T25:00", "2026-02-30T10:00", "2026-12-23T10:00x", "noon"}) {
        CommandLine options;
        std::string error;
        EXPECT_FALSE(Parse({"--now", bad}, options, error)) << bad;
        EXPECT_NE(error.find("--now"), std::string::npos) << bad;
    }
    CommandLine options;
    std::string error;
    // 2024 is a leap year, so 29 February must pass where 30 February above is refused.
    ASSERT_TRUE(Parse({"--now", "2024-02-29T18:59"}, options, error)) << error;
    ASSERT_TRUE(options.nowUnix);
    // The result is read back as local time, as the option was given, so the expected fields need
    // no particular time zone.
    const engine::LocalDateTime t = engine::Clock::localTime(*options.nowUnix);
    EXPECT_EQ(t.year, 2024);
    EXPECT_EQ(t.month, 2);
    EXPECT_EQ(t.day, 29);
    EXPECT_EQ(t.hour, 18);
    EXPECT_EQ(t.minute, 59);
}

TEST(PlatformOptions, TakeOnlyTheirChoices) {
    for (const auto& [option, bad] :
         {std::pair{"--native", "android"}, {"--store", "real"}, {"--analytics", "yes"}}) {
        CommandLine options;
        std::string error;
        EXPECT_FALSE(Parse({option, bad}, options, error)) << option;
        EXPECT_NE(error.find(option), std::string::npos) << error;
    }
    CommandLine options;
    std::string error;
    ASSERT_TRUE(Parse({"--native", "none", "--store", "sandbox", "--analytics", "on"}, options, error))
        << error;
    EXPECT_EQ(options.native, "none");
    EXPECT_EQ(options.store, "sandbox");
    EXPECT_EQ(options.analytics, "on");
}

// The clock starts at the given time and runs on with the game, so the 19:00 day turn can
// be reached from the command line.
TEST(NowOption, TheClockRunsOnFromTheStart) {
    ScenarioHarness h;
    engine::LocalDateTime start;
    start.year = 2026;
    start.month = 12;
    start.day = 23;
    start.hour = 18;
    start.minute = 59;
    const std::int64_t unix = engine::Clock::toUnix(start);
    engine::Clock::startAt(unix);
    EXPECT_EQ(engine::Clock::nowUnix(), unix);
    // From 18:59, 61 seconds are more than the minute left, so the hour must have turned to 19.
    h.stepSeconds(61.f);
    EXPECT_EQ(engine::Clock::now().hour, 19);
    EXPECT_GE(engine::Clock::nowUnix() - unix, 61);
    // The start is static state, so it is cleared for the tests that run after this one.
    engine::Clock::startAt(std::nullopt);
}

} // namespace

TEST(DisplayOptions, MultisamplingAndVsyncTakeOnlyTheirValues) {
    struct Case {
        std::vector<std::string> args;
        bool ok;
        // Empty means the option was not given, which must stay distinct from an explicit 0 here
        // or an explicit off below.
        std::optional<int> msaa;
        std::optional<bool> vsync;
    };
    const Case cases[] = {
        {{}, true, std::nullopt, std::nullopt},
        {{"--msaa", "0"}, true, 0, std::nullopt},
        {{"--msaa", "4", "--vsync", "off"}, true, 4, false},
        {{"--msaa", "8", "--vsync", "on"}, true, 8, true},
        {{"--msaa", "3"}, false, std::nullopt, std::nullopt},
        {{"--msaa", "16"}, false, std::nullopt, std::nullopt},
        {{"--msaa", "-1"}, false, std::nullopt, std::nullopt},
        {{"--msaa"}, false, std::nullopt, std::nullopt},
        {{"--vsync", "yes"}, false, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        CommandLine options;
        std::string error;
        ASSERT_EQ(Parse(c.args, options, error), c.ok) << error;
        if (!c.ok) {
            // args[0] exists here: the one case without arguments is an accepted one.
            EXPECT_NE(error.find(c.args[0]), std::string::npos) << error;
            continue;
        }
        EXPECT_EQ(options.msaa, c.msaa);
        EXPECT_EQ(options.vsync, c.vsync);
    }
}

TEST(DisplayOptions, TextureFilterTakesOnlyItsNames) {
    struct Case {
        std::vector<std::string> args;
        bool ok;
        std::optional<engine::TextureFilter> filter;
    };
    // The names are matched with their case: trilinear passes and Trilinear does not. An option at
    // the end without its value is refused as well.
    const Case cases[] = {
        {{}, true, std::nullopt},
        {{"--texture-filter", "bilinear"}, true, engine::TextureFilter::Bilinear},
        {{"--texture-filter", "trilinear"}, true, engine::TextureFilter::Trilinear},
        {{"--texture-filter", "auto"}, true, engine::TextureFilter::Auto},
        {{"--texture-filter", "Trilinear"}, false, std::nullopt},
        {{"--texture-filter", "nearest"}, false, std::nullopt},
        {{"--texture-filter"}, false, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        CommandLine options;
        std::string error;
        ASSERT_EQ(Parse(c.args, options, error), c.ok) << error;
        if (c.ok)
            EXPECT_EQ(options.textureFilter, c.filter);
        else
            EXPECT_NE(error.find("--texture-filter"), std::string::npos) << error;
    }
}
