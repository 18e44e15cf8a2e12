#pragma once

#include <cstdint>
#include <optional>

namespace engine {

struct LocalDateTime {
    int year = 1970;
    int month = 1; // 1..12
    int day = 1;   // 1..31
    int hour = 0;
    int minute = 0;
    int second = 0;
    int weekday = 4; // 0 = Sunday
};

// The wall clock the game reads (daily reset, sale rotation, ranking lock). Tests inject
// the current time.
class Clock {
public:
    static std::int64_t nowUnix();
    static LocalDateTime now();
    static LocalDateTime localTime(std::int64_t unixSeconds);
    // Unix seconds of a local date and time (normalises out-of-range fields).
    static std::int64_t toUnix(const LocalDateTime& local);
    static void setNowForTesting(std::optional<std::int64_t> unixSeconds);
    // From now on the clock reads this time and runs on with the game's unscaled time
    // (--now); empty goes back to the system clock.
    static void startAt(std::optional<std::int64_t> unixSeconds);
};

} // namespace engine
