/*
 * Takes the current time from the first source that is set: the injected time, then a chosen start
 * that runs on with the game's unscaled time, then the system clock. Conversions to and from local
 * fields go through the C library and so follow the process's time zone.
 */
#include "engine/core/Clock.h"

#include "engine/core/Time.h"

#include <ctime>

namespace engine {

namespace {
std::optional<std::int64_t> g_override;
std::optional<std::int64_t> g_start;
double g_startGameTime = 0.0;
} // namespace

std::int64_t Clock::nowUnix() {
    if (g_override) return *g_override;
    if (g_start) return *g_start + static_cast<std::int64_t>(Time::unscaledTime() - g_startGameTime);
    return static_cast<std::int64_t>(std::time(nullptr));
}

LocalDateTime Clock::now() {
    return localTime(nowUnix());
}

LocalDateTime Clock::localTime(std::int64_t unixSeconds) {
    std::time_t t = static_cast<std::time_t>(unixSeconds);
    std::tm tm{};
    localtime_r(&t, &tm);
    LocalDateTime d;
    d.year = tm.tm_year + 1900;
    d.month = tm.tm_mon + 1;
    d.day = tm.tm_mday;
    d.hour = tm.tm_hour;
    d.minute = tm.tm_min;
    d.second = tm.tm_sec;
    d.weekday = tm.tm_wday;
    return d;
}

std::int64_t Clock::toUnix(const LocalDateTime& local) {
    std::tm tm{};
    tm.tm_year = local.year - 1900;
    tm.tm_mon = local.month - 1;
    tm.tm_mday = local.day;
    tm.tm_hour = local.hour;
    tm.tm_min = local.minute;
    tm.tm_sec = local.second;
    // A negative value has mktime() work out whether daylight saving applies on that date; 0 would
    // shift summer times where it does.
    tm.tm_isdst = -1;
    return static_cast<std::int64_t>(std::mktime(&tm));
}

void Clock::startAt(std::optional<std::int64_t> unixSeconds) {
    g_start = unixSeconds;
    // Remembered so that only game time passing after this call is added to the start.
    g_startGameTime = Time::unscaledTime();
}

void Clock::setNowForTesting(std::optional<std::int64_t> unixSeconds) {
    g_override = unixSeconds;
}

} // namespace engine
