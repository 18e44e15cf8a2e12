/*
 * Derives today's bonus from two stored numbers, the day of the last take and the total taken;
 * Take writes both. A missed day neither resets nor advances the count.
 */
#include "platform/DailyBonusCalendar.h"

#include "engine/core/Calendar.h"
#include "engine/core/Clock.h"
#include "engine/prefs/Prefs.h"

std::int64_t DailyBonusCalendar::Today() {
    const engine::LocalDateTime now = engine::Clock::now();
    return engine::Calendar::dayNumber(now.year, now.month, now.day);
}

int DailyBonusCalendar::BonusCount() const {
    if (prefs_.hasKey(kTakenDayKey) && Today() <= prefs_.getInt(kTakenDayKey)) return -1;
    // After 9 taken, 9 % 7 gives index 2.
    return AlreadyGot() % 7;
}

int DailyBonusCalendar::AlreadyGot() const {
    const int got = prefs_.getInt(kTakenCountKey);
    return got < 0 ? 0 : got;
}

void DailyBonusCalendar::Take() {
    if (BonusCount() < 0) return;
    prefs_.setInt(kTakenCountKey, AlreadyGot() + 1);
    prefs_.setInt(kTakenDayKey, static_cast<std::int32_t>(Today()));
    prefs_.requestSave();
}
