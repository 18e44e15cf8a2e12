/*
 * Checks the conversion between calendar dates and day numbers, in both directions. A table covers
 * leap years, dates before the epoch and fields out of range, and a long sweep then tests that the
 * two conversions undo each other. The last test adds the time of day on top of the day number.
 */
#include "engine/core/Calendar.h"

#include <gtest/gtest.h>

namespace {

struct DateCase {
    const char* name;
    int year, month, day;
    std::int64_t dayNumber;
    // What the input becomes after rolling over, with weekday 0 as Sunday: month 13 of 2025 turns
    // into January 2026.
    int normYear, normMonth, normDay, weekday, dayOfYear;
};

// Day numbers checked by hand against a wall calendar; the out-of-range entries roll over.
const DateCase kDates[] = {
    {"Epoch", 1970, 1, 1, 0, 1970, 1, 1, 4, 1},
    {"DayBeforeEpoch", 1969, 12, 31, -1, 1969, 12, 31, 3, 365},
    {"LeapDay2024", 2024, 2, 29, 19782, 2024, 2, 29, 4, 60},
    {"EndOfLeapYear", 2024, 12, 31, 20088, 2024, 12, 31, 2, 366},
    {"Century2000IsLeap", 2000, 3, 1, 11017, 2000, 3, 1, 3, 61},
    {"Month13IsNextJanuary", 2025, 13, 5, 20458, 2026, 1, 5, 1, 5},
    {"Day0IsLastOfMonthBefore", 2023, 3, 0, 19416, 2023, 2, 28, 2, 59},
    {"Month0IsPreviousDecember", 2026, 0, 15, 20437, 2025, 12, 15, 1, 349},
};

void PrintTo(const DateCase& c, std::ostream* os) {
    *os << c.name;
}

class CalendarDates : public ::testing::TestWithParam<DateCase> {};

TEST_P(CalendarDates, DayNumberDateWeekdayAndDayOfYearAgree) {
    const DateCase& c = GetParam();
    const std::int64_t n = engine::Calendar::dayNumber(c.year, c.month, c.day);
    EXPECT_EQ(n, c.dayNumber);
    const engine::LocalDateTime d = engine::Calendar::date(n);
    EXPECT_EQ(d.year, c.normYear);
    EXPECT_EQ(d.month, c.normMonth);
    EXPECT_EQ(d.day, c.normDay);
    EXPECT_EQ(d.weekday, c.weekday);
    EXPECT_EQ(d.hour, 0);
    engine::LocalDateTime given;
    given.year = c.year;
    given.month = c.month;
    given.day = c.day;
    // Takes the fields as given, not normalised: 2023-03-00 must still yield 31 + 28 = 59.
    EXPECT_EQ(engine::Calendar::dayOfYear(given), c.dayOfYear);
}

// The row's name becomes part of the test name, so it must be unique and hold no spaces or
// punctuation.
INSTANTIATE_TEST_SUITE_P(Table, CalendarDates, ::testing::ValuesIn(kDates),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Calendar, DatesRoundTripOverFourCenturies) {
    // 146097 days make 400 Gregorian years, so the sweep reaches that far on each side of day 0.
    // The step of 97 is no multiple of 7, so the weekday shifts with each sample.
    for (std::int64_t n = -146097; n <= 146097; n += 97) {
        const engine::LocalDateTime d = engine::Calendar::date(n);
        ASSERT_EQ(engine::Calendar::dayNumber(d.year, d.month, d.day), n)
            << d.year << "-" << d.month << "-" << d.day;
    }
}

TEST(Calendar, WallSecondsCountEveryDayAs86400) {
    engine::LocalDateTime a;
    a.year = 2026;
    a.month = 3;
    a.day = 28;
    a.hour = 19;
    engine::LocalDateTime b = a;
    b.day = 29; // a daylight-saving night in many places: still one whole day
    b.hour = 18;
    b.minute = 59;
    b.second = 59;
    EXPECT_EQ(engine::Calendar::wallSeconds(b) - engine::Calendar::wallSeconds(a), 86400 - 1);
    EXPECT_EQ(engine::Calendar::wallSeconds(a), engine::Calendar::dayNumber(2026, 3, 28) * 86400 + 19 * 3600);
}

} // namespace
