#pragma once

#include <cstdint>

namespace engine {
class Prefs;
}

// The seven-day login calendar of the desktop: which bonus is today's and how many have
// been taken, kept in the preference store so that it survives restarts. A day is a local
// calendar day of the game's clock (--now moves it).
class DailyBonusCalendar {
public:
    static constexpr const char* kTakenDayKey = "Native_BonusTakenDay";
    static constexpr const char* kTakenCountKey = "Native_BonusTakenCount";

    explicit DailyBonusCalendar(engine::Prefs& prefs) : prefs_(prefs) {}

    // Index 0 to 6 of today's bonus, or -1 when today's is taken. A clock set back to or
    // before the day of the last bonus offers nothing until the day after it.
    int BonusCount() const;
    // Bonuses taken so far.
    int AlreadyGot() const;
    // Takes today's bonus; nothing when it is taken already.
    void Take();

    static std::int64_t Today();

private:
    engine::Prefs& prefs_;
};
