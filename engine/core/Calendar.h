#pragma once

#include "engine/core/Clock.h"

#include <cstdint>

namespace engine {

// Calendar arithmetic on local dates and wall-clock times, independent of time zones and
// daylight saving: every day here is 86400 wall-clock seconds, so a count of days turns
// at the same time on the wall every day. Days are counted from 1970-01-01 (day 0).
class Calendar {
public:
    // The day number of a year, month and day. Out-of-range months and days roll over:
    // month 13 is January of the next year, day 0 the last day of the month before.
    static std::int64_t dayNumber(std::int64_t year, std::int64_t month, std::int64_t day);
    // The date of a day number, at 00:00:00, with its weekday.
    static LocalDateTime date(std::int64_t dayNumber);
    // 0 = Sunday .. 6 = Saturday.
    static int weekday(std::int64_t dayNumber);
    // 1 .. 366 (the month and day are normalised first).
    static int dayOfYear(const LocalDateTime& t);
    // Wall-clock seconds since 1970-01-01 00:00:00, every day counted as 86400 seconds.
    static std::int64_t wallSeconds(const LocalDateTime& t);
};

} // namespace engine
