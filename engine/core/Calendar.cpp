/*
 * Converts between dates and day numbers with integer arithmetic alone, in 400-year eras of 146097
 * days. Years are counted from March inside the conversions, which puts the leap day last and lets
 * one formula give the month starts. The other methods build on dayNumber() and date().
 */
#include "engine/core/Calendar.h"

namespace engine {

namespace {
// Rounds down where plain division rounds towards zero: -1 / 12 gives -1, not 0, which keeps dates
// before the epoch right.
std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
    std::int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}
} // namespace

std::int64_t Calendar::dayNumber(std::int64_t year, std::int64_t month, std::int64_t day) {
    // Month 0 gives a quotient of -1, so it becomes month 12 of the year before.
    year += floorDiv(month - 1, 12);
    month = month - 1 - floorDiv(month - 1, 12) * 12 + 1; // 1..12
    const std::int64_t y = month <= 2 ? year - 1 : year;
    const std::int64_t era = floorDiv(y, 400);
    const std::int64_t yoe = y - era * 400;
    const std::int64_t mp = (month + 9) % 12;
    // Days from 1 March to the start of the month: April has mp 1, and (153 + 2) / 5 = 31.
    const std::int64_t doy = (153 * mp + 2) / 5;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // The day is added last and unchecked, so day 0 or day 40 simply moves into a neighbouring
    // month.
    return era * 146097 + doe - 719468 + (day - 1);
}

LocalDateTime Calendar::date(std::int64_t dayNumber) {
    std::int64_t days = dayNumber + 719468;
    const std::int64_t era = floorDiv(days, 146097);
    const std::int64_t doe = days - era * 146097;
    // Takes out the leap days before dividing by 365, so the last day of a leap year does not
    // spill into the next.
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    LocalDateTime out;
    out.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    out.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    out.year = static_cast<int>(yoe + era * 400 + (out.month <= 2 ? 1 : 0));
    out.hour = out.minute = out.second = 0;
    out.weekday = weekday(dayNumber);
    return out;
}

int Calendar::weekday(std::int64_t dayNumber) {
    // 1970-01-01 was a Thursday.
    return static_cast<int>(dayNumber + 4 - floorDiv(dayNumber + 4, 7) * 7);
}

int Calendar::dayOfYear(const LocalDateTime& t) {
    const std::int64_t n = dayNumber(t.year, t.month, t.day);
    // The year comes from the normalised date, since a month 13 belongs to the following year.
    return static_cast<int>(n - dayNumber(date(n).year, 1, 1) + 1);
}

std::int64_t Calendar::wallSeconds(const LocalDateTime& t) {
    return dayNumber(t.year, t.month, t.day) * 86400 + std::int64_t(t.hour) * 3600 +
           std::int64_t(t.minute) * 60 + t.second;
}

} // namespace engine
