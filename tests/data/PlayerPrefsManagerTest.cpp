/*
 * Checks what PlayerPrefsManager writes to the preference store and how it reads values back.
 * FreshStore makes an empty store the current one, the tests call the manager's static functions,
 * and then they look at the raw keys in that store. Tests that depend on the date also hold a
 * ZoneAndClock, which sets the process-wide time zone and clock and puts them back when it goes.
 * The last test opens one file several times and damages it between two openings.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <map>
#include <set>
#include <sqlite3.h>
#include <string>
#include <variant>

#include "data/CSVManager.h"
#include "data/PlayerPrefsManager.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "tests/data/DataTestEnvironment.h"

namespace {

// Runs the test in a fixed local time zone and with an injected clock.
class ZoneAndClock {
public:
    // The old zone is copied into a string because setenv may invalidate the pointer that getenv
    // returned. tzset makes the C library take up the new zone.
    explicit ZoneAndClock(const char* zone) {
        if (const char* old = std::getenv("TZ")) saved_ = old;
        hadZone_ = std::getenv("TZ") != nullptr;
        setenv("TZ", zone, 1);
        tzset();
    }
    // Runs even when an assertion leaves the test early, so later tests do not inherit the zone or
    // the clock.
    ~ZoneAndClock() {
        engine::Clock::setNowForTesting(std::nullopt);
        if (hadZone_) {
            setenv("TZ", saved_.c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }
    // The numbers are a local date and time; toUnix turns them into the Unix time that is injected
    // into the clock.
    void SetNow(int year, int month, int day, int hour, int minute, int second = 0) {
        engine::LocalDateTime t;
        t.year = year;
        t.month = month;
        t.day = day;
        t.hour = hour;
        t.minute = minute;
        t.second = second;
        engine::Clock::setNowForTesting(engine::Clock::toUnix(t));
    }

private:
    std::string saved_;
    // Tells an unset TZ from one set to an empty string, since the destructor has to unset the
    // first and restore the second.
    bool hadZone_ = false;
};

// 8:45 differs from the 19:00 that stored dates read back with, so a time of day that slipped into
// the store would show.
engine::LocalDateTime Date(int year, int month, int day) {
    engine::LocalDateTime t;
    t.year = year;
    t.month = month;
    t.day = day;
    t.hour = 8; // the time of day is not stored
    t.minute = 45;
    return t;
}

using Value = std::variant<int32_t, std::string>;

} // namespace

TEST(PlayerPrefsManager, FirstRunWritesExactlyTheDefaultsOnce) {
    FreshStore store;
    ZoneAndClock clock("UTC");
    clock.SetNow(2024, 12, 31, 23, 30);
    // A fixed seed makes the random ranking names and portraits the same on each run, so the check
    // on their variety below cannot fail by chance.
    engine::Random::seed(20240101);

    PlayerPrefsManager::InitiatePlayerPrefsData();

    // The first-run table, key by key.
    std::map<std::string, Value> expected = {
        {"SoundManager_openBgm", 1},
        {"openPush", 1},
        {"hasRate", 0},
        {"PlayerName", std::string("You")},
        {"playerHeadIcon", std::string("touxiang_1")},
        {"hasInitiatePlayerPrefs", 1},
        {"IsNewUser", 1},
        {"Gold", 0},
        {"Diamond", 0},
        {"NewbieGuide_1", 1},
        {"NewbieGuide_2", 1},
        {"isFirstInReactionGame", 1},
        {"CurEquipSuit", 1},
        {"Skill_1_Name", std::string("AttackSmall")},
        {"Skill_2_Name", std::string("AttackBig")},
        {"Skill_3_Name", std::string("Block")},
        {"CurSkillIndex", 0},
        {"playerRanking", 100},
        {"canChallengeRanking", 1},
        {"SaleData_Year", 2024},
        {"SaleData_Month", 12},
        {"SaleData_Day", 31},
        {"InstallTime_Year", 2024},
        {"InstallTime_Month", 12},
        {"InstallTime_Day", 31},
        {"DaysSpend", 0},
    };
    // The suit keys follow the equipment table, so a new suit there adds a key. Suit 1 is the one
    // owned at the start, matching CurEquipSuit above.
    const CSVManager& data = CSVManager::Instance();
    for (const auto& [id, suit] : data.CSV_EquipmentDic) {
        expected["HaveSuit_" + std::to_string(id)] = id == 1 ? 1 : 0;
    }
    // Just news of type 1 gets a key. The count makes sure that the table has such rows, as the
    // loop would otherwise prove nothing.
    int onceNews = 0;
    for (const auto& [id, news] : data.CSV_NewsDic) {
        if (news.NewsType == 1) {
            expected["OnceNews_" + std::to_string(id)] = 0;
            ++onceNews;
        }
    }
    EXPECT_GT(onceNews, 0);
    // Seven cities of six levels make 42 keys, with 1 for the very first level and 0 for the rest.
    // A key for city 8 would be reported as unexpected.
    for (int city = 1; city <= 7; ++city) {
        for (int level = 1; level <= 6; ++level) {
            expected["RegularLevel_" + std::to_string(city) + "_" + std::to_string(level)] =
                city == 1 && level == 1 ? 1 : 0;
        }
    }

    std::set<std::string> names;
    for (const auto& [id, name] : data.CSV_NameDic)
        names.insert(name.Name);
    std::set<std::string> icons;

    // The comparison runs both ways: an entry that is not in `expected` fails in this loop, and an
    // expected key that was not seen fails in the next one.
    std::set<std::string> seen;
    for (const engine::PrefEntry& entry : store.prefs.entries()) {
        seen.insert(entry.key);
        // Ranking names are drawn at random, so they are checked for their kind and for being in
        // the name table, not for a fixed value.
        if (entry.key.rfind("RankingName_", 0) == 0) {
            EXPECT_EQ(entry.kind, engine::PrefKind::String);
            EXPECT_EQ(names.count(entry.s), 1u) << entry.key << " = " << entry.s;
            continue;
        }
        if (entry.key.rfind("RankingHeadIcon_", 0) == 0) {
            EXPECT_EQ(entry.kind, engine::PrefKind::String);
            icons.insert(entry.s);
            continue;
        }
        auto it = expected.find(entry.key);
        if (it == expected.end()) {
            ADD_FAILURE() << "unexpected key " << entry.key;
            continue;
        }
        // The type held by the variant decides which kind the entry must have and which of its
        // value fields is compared.
        if (std::holds_alternative<int32_t>(it->second)) {
            EXPECT_EQ(entry.kind, engine::PrefKind::Int) << entry.key;
            EXPECT_EQ(entry.i, std::get<int32_t>(it->second)) << entry.key;
        } else {
            EXPECT_EQ(entry.kind, engine::PrefKind::String) << entry.key;
            EXPECT_EQ(entry.s, std::get<std::string>(it->second)) << entry.key;
        }
    }
    for (const auto& [key, value] : expected) {
        EXPECT_EQ(seen.count(key), 1u) << "missing " << key;
    }
    for (int place = 1; place <= 100; ++place) {
        EXPECT_EQ(seen.count("RankingName_" + std::to_string(place)), 1u) << place;
        EXPECT_EQ(seen.count("RankingHeadIcon_" + std::to_string(place)), 1u) << place;
    }
    // The ladder runs from 1 to 100, so neither neighbour may exist.
    EXPECT_EQ(seen.count("RankingName_0") + seen.count("RankingName_101"), 0u);
    // The ladder's portraits are 2 to 8: never the player's own "touxiang_1".
    for (const std::string& icon : icons) {
        // The strings compare alphabetically, which would let "touxiang_25" pass as lying between
        // 2 and 8. The length of 10, nine characters and one digit, rules that out.
        EXPECT_TRUE(icon >= "touxiang_2" && icon <= "touxiang_8" && icon.size() == 10) << icon;
    }
    EXPECT_GE(icons.size(), 5u) << "100 draws from 7 portraits should show most of them";

    // The dates read back at 19:00 local time.
    const engine::LocalDateTime install = PlayerPrefsManager::InstallTime();
    EXPECT_EQ(install.year, 2024);
    EXPECT_EQ(install.month, 12);
    EXPECT_EQ(install.day, 31);
    EXPECT_EQ(install.hour, 19);
    EXPECT_EQ(install.minute, 0);
    EXPECT_EQ(install.second, 0);
    // The weekday is not among the stored values; it is worked out from the date, with Monday as
    // 1.
    EXPECT_EQ(install.weekday, 2); // a Tuesday

    // A second run changes nothing, not even values the game has written since.
    PlayerPrefsManager::Gold(250);
    PlayerPrefsManager::playerRanking(40);
    // Taken after the two changed values, so a second run that put back Gold 0 or ranking 100
    // would be noticed.
    const auto before = store.prefs.entries();
    // The date moves as well; otherwise a rewritten install or sale date would look unchanged.
    clock.SetNow(2025, 3, 4, 10, 0);
    PlayerPrefsManager::InitiatePlayerPrefsData();
    const auto after = store.prefs.entries();
    // Stops the test when the sizes differ, because the loop indexes both lists by the same
    // position.
    ASSERT_EQ(before.size(), after.size());
    for (std::size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(before[i].key, after[i].key);
        EXPECT_EQ(before[i].valueText(), after[i].valueText()) << before[i].key;
    }
    EXPECT_EQ(PlayerPrefsManager::Gold(), 250);
}

// willSalePassLevel_5_Show and willSale_2_Show are two names for one stored flag. Gaining suit 2
// raises it, gaining suit 3 does not.
TEST(PlayerPrefsManager, SharedSaleFlagAndSuitOwnership) {
    FreshStore store;
    EXPECT_FALSE(PlayerPrefsManager::willSalePassLevel_5_Show());

    PlayerPrefsManager::SetHaveSuit(3, true);
    EXPECT_FALSE(PlayerPrefsManager::willSale_2_Show());

    PlayerPrefsManager::SetHaveSuit(2, true);
    EXPECT_TRUE(PlayerPrefsManager::GetHaveSuit(2));
    EXPECT_TRUE(PlayerPrefsManager::willSalePassLevel_5_Show());
    EXPECT_TRUE(PlayerPrefsManager::willSale_2_Show());

    // Lowered through one name and read through the other, which shows that the two share their
    // storage.
    PlayerPrefsManager::willSale_2_Show(false);
    EXPECT_FALSE(PlayerPrefsManager::willSalePassLevel_5_Show());

    // Giving suit 2 up leaves the sale flag as it is.
    PlayerPrefsManager::willSalePassLevel_5_Show(true);
    PlayerPrefsManager::SetHaveSuit(2, false);
    EXPECT_FALSE(PlayerPrefsManager::GetHaveSuit(2));
    EXPECT_TRUE(PlayerPrefsManager::willSale_2_Show());
    // The flag has no key of this name, so code that reads the store directly must not look for it
    // here.
    EXPECT_FALSE(store.prefs.hasKey("willSale_2_Show"));
}

// Pins the exact key texts, on which existing saves depend: renaming one would make a stored value
// unreachable. It also covers how odd values and refused indices are treated.
TEST(PlayerPrefsManager, KeysAndValueConventions) {
    FreshStore store;
    // Family keys and the keys whose names differ from their properties.
    PlayerPrefsManager::SetAllLevelState(2, 3, 4);
    PlayerPrefsManager::SetLevelStarCountState(9, 6, 3);
    PlayerPrefsManager::SetChesterState(2, 0, true);
    PlayerPrefsManager::SetSuitLevel(5, 8);
    PlayerPrefsManager::SetRankingName(17, "Someone");
    PlayerPrefsManager::Flurry_SetFirstEnter(3, 2, true);
    PlayerPrefsManager::Flurry_SetFirstWin(10, 1, true);
    PlayerPrefsManager::openBgm(false);
    PlayerPrefsManager::hasSaleFirstShow(true);
    PlayerPrefsManager::PayNews(true);
    // The setter took the state first, then city and level: (2, 3, 4) stores 2 under city 3, level
    // 4. SetLevelStarCountState puts the value last: (9, 6, 3) stores 3 under city 9, level 6.
    EXPECT_EQ(store.prefs.getInt("RegularLevel_3_4"), 2);
    EXPECT_EQ(store.prefs.getInt("LevelStarCountState_9_6"), 3);
    EXPECT_EQ(store.prefs.getInt("ChesterState_2_0"), 1);
    EXPECT_EQ(store.prefs.getInt("SuitLevel_5"), 8);
    EXPECT_EQ(store.prefs.getString("RankingName_17"), "Someone");
    // The two Flurry families have no underscore before their first number.
    EXPECT_EQ(store.prefs.getInt("Flurry_FirstEnter3_2"), 1);
    EXPECT_EQ(store.prefs.getInt("Flurry_FirstWin10_1"), 1);
    EXPECT_TRUE(store.prefs.hasKey("SoundManager_openBgm"));
    // Here and on the next line the key differs from the property name, hasSaleFirstShow and
    // PayNews.
    EXPECT_EQ(store.prefs.getInt("hasSaleFirstBackShow"), 1);
    EXPECT_EQ(store.prefs.getInt("payNews"), 1);

    // A boolean reads true only for a stored 1.
    store.prefs.setInt("hasRate", 2);
    EXPECT_FALSE(PlayerPrefsManager::hasRate());
    store.prefs.setInt("hasRate", 1);
    EXPECT_TRUE(PlayerPrefsManager::hasRate());
    // Other values are passed on unrepaired.
    store.prefs.setInt("RegularLevel_1_2", 7);
    EXPECT_EQ(PlayerPrefsManager::GetAllLevelState(1, 2), 7);

    // The last challenge time: five slots, -1 outside them.
    for (int index = 0; index < 5; ++index)
        PlayerPrefsManager::SetLastChanllengeTime(index, 10 + index);
    // Writes outside slots 0 to 4 are dropped without an error.
    PlayerPrefsManager::SetLastChanllengeTime(5, 99);
    PlayerPrefsManager::SetLastChanllengeTime(-1, 99);
    // The loop stored 10 plus the index, so these values show the slot order: year, day of the
    // year, hour, minutes, seconds.
    EXPECT_EQ(store.prefs.getInt("LastChanllengeTime_Year"), 10);
    EXPECT_EQ(store.prefs.getInt("LastChanllengeTime_DayOfYear"), 11);
    EXPECT_EQ(store.prefs.getInt("LastChanllengeTime_Hour"), 12);
    EXPECT_EQ(store.prefs.getInt("LastChanllengeTime_Minutes"), 13);
    EXPECT_EQ(store.prefs.getInt("LastChanllengeTime_Seconds"), 14);
    EXPECT_EQ(PlayerPrefsManager::GetLastChanllengeTime(4), 14);
    EXPECT_EQ(PlayerPrefsManager::GetLastChanllengeTime(5), -1);
    EXPECT_EQ(PlayerPrefsManager::GetLastChanllengeTime(-1), -1);
    // Ten keys from the setters at the top, hasRate, RegularLevel_1_2 and the five time slots make
    // 17.
    EXPECT_EQ(store.prefs.entries().size(), 17u); // nothing written for the refused indices

    // The music setting reaches the audio side.
    bool heard = true;
    // The setting was already off, so the callback has to run on each write, not just on a change.
    PlayerPrefsManager::E_OpenBgmChanged = [&](bool on) { heard = on; };
    PlayerPrefsManager::openBgm(false);
    // The callback refers to a local variable and the hook outlives this test, so it must be
    // cleared before `heard` goes.
    PlayerPrefsManager::E_OpenBgmChanged = nullptr;
    EXPECT_FALSE(heard);
}

// One install date and one moment, with the day count expected between them. `days` may be
// negative.
struct DayCase {
    const char* name;
    const char* zone;
    engine::LocalDateTime install;
    int year, month, day, hour, minute, second;
    int32_t days;
};

// Days run from 19:00 to 19:00 and the count rounds toward zero. Installed on 10 May, 18:59:59 on
// 11 May is still day 0 and 19:00 is day 1. At 18:00 on 9 May, 25 hours early, it is -1 rather
// than -2. Wall-clock time decides, not elapsed hours: in Berlin the spring case spans just 23
// hours and counts 1, while 18:30 in the autumn case is 24.5 hours on and counts 0.
TEST(PlayerPrefsManager, DayCountTurnsAtSevenInTheEvening) {
    const std::vector<DayCase> cases = {
        {"install day, before 19:00", "UTC", Date(2024, 5, 10), 2024, 5, 10, 18, 0, 0, 0},
        {"install day, at 19:00", "UTC", Date(2024, 5, 10), 2024, 5, 10, 19, 0, 0, 0},
        {"next day 18:59", "UTC", Date(2024, 5, 10), 2024, 5, 11, 18, 59, 0, 0},
        {"next day 18:59:59", "UTC", Date(2024, 5, 10), 2024, 5, 11, 18, 59, 59, 0},
        {"next day 19:00", "UTC", Date(2024, 5, 10), 2024, 5, 11, 19, 0, 0, 1},
        {"a week later 19:00", "UTC", Date(2024, 5, 10), 2024, 5, 17, 19, 0, 0, 7},
        {"across a month end", "UTC", Date(2024, 1, 31), 2024, 2, 1, 19, 0, 0, 1},
        {"across a leap day", "UTC", Date(2024, 2, 28), 2024, 3, 1, 19, 0, 0, 2},
        {"across a year end", "UTC", Date(2023, 12, 31), 2024, 1, 1, 19, 0, 0, 1},
        {"across a year end, still before 19:00", "UTC", Date(2023, 12, 31), 2024, 1, 1, 18, 59, 0, 0},
        {"a year later", "UTC", Date(2023, 3, 1), 2024, 3, 1, 19, 0, 0, 366},
        {"clock set back a day and more", "UTC", Date(2024, 5, 10), 2024, 5, 9, 18, 0, 0, -1},
        {"spring clock change", "Europe/Berlin", Date(2024, 3, 30), 2024, 3, 31, 19, 0, 0, 1},
        {"autumn clock change, before 19:00", "Europe/Berlin", Date(2024, 10, 26), 2024, 10, 27, 18, 30, 0,
         0},
        {"autumn clock change, at 19:00", "Europe/Berlin", Date(2024, 10, 26), 2024, 10, 27, 19, 0, 0, 1},
        {"far east zone", "Asia/Tokyo", Date(2024, 6, 1), 2024, 6, 2, 19, 0, 0, 1},
    };
    for (const DayCase& c : cases) {
        SCOPED_TRACE(c.name);
        FreshStore store;
        ZoneAndClock clock(c.zone);
        // Written after the zone is set, so that storing and counting happen in the same zone.
        PlayerPrefsManager::InstallTime(c.install);
        clock.SetNow(c.year, c.month, c.day, c.hour, c.minute, c.second);
        EXPECT_EQ(PlayerPrefsManager::HowManyDaysSpend(), c.days);
    }
}

TEST(PlayerPrefsManager, DatesStoreTheDayAndReadAtSevenInTheEvening) {
    FreshStore store;
    PlayerPrefsManager::SaleData(Date(2024, 2, 29));
    EXPECT_EQ(store.prefs.getInt("SaleData_Year"), 2024);
    EXPECT_EQ(store.prefs.getInt("SaleData_Month"), 2);
    EXPECT_EQ(store.prefs.getInt("SaleData_Day"), 29);
    // The name is a prefix; year, month and day are read from the three keys built on it.
    const engine::LocalDateTime sale = PlayerPrefsManager::GetDataTime("SaleData");
    EXPECT_EQ(sale.year, 2024);
    EXPECT_EQ(sale.month, 2);
    EXPECT_EQ(sale.day, 29);
    EXPECT_EQ(sale.hour, 19);
    EXPECT_EQ(sale.minute, 0);
    EXPECT_EQ(sale.weekday, 4); // a Thursday

    // A stored day past its month's end rolls over instead of failing.
    store.prefs.setInt("SaleData_Month", 4);
    // With the year still 2024 this makes 31 April, which reads as 1 May.
    store.prefs.setInt("SaleData_Day", 31);
    const engine::LocalDateTime rolled = PlayerPrefsManager::SaleData();
    EXPECT_EQ(rolled.month, 5);
    EXPECT_EQ(rolled.day, 1);
}

// The two counters go back to 0, while Gold shows that the daily reset leaves other values alone.
TEST(PlayerPrefsManager, DailyCountersReset) {
    FreshStore store;
    PlayerPrefsManager::SalePopTimesInEquipmentScene(3);
    PlayerPrefsManager::DoubleBonusCount(6);
    PlayerPrefsManager::Gold(10);
    PlayerPrefsManager::UpdateNextDayTask();
    EXPECT_EQ(PlayerPrefsManager::SalePopTimesInEquipmentScene(), 0);
    EXPECT_EQ(PlayerPrefsManager::DoubleBonusCount(), 0);
    EXPECT_EQ(PlayerPrefsManager::Gold(), 10);
}

TEST(PlayerPrefsManager, CurrenciesSaturateInsteadOfWrapping) {
    FreshStore store;
    // The delta is 64 bits wide, so a sum can leave the 32-bit range of the balance in either
    // direction.
    struct Case {
        int32_t start;
        int64_t delta;
        int32_t expected;
    };
    // Balances stay between 0 and INT32_MAX: 5 - 20 gives 0, and twice 2000000000 gives
    // 2147483647. Adding INT64_MAX to a positive balance would overflow even 64 bits, so the limit
    // cannot be applied to a plain sum afterwards.
    const Case cases[] = {
        {100, 50, 150}, {INT32_MAX - 10, 100, INT32_MAX},  {2000000000, 2000000000, INT32_MAX},
        {5, -20, 0},    {INT32_MAX, INT64_MAX, INT32_MAX}, {0, INT64_MIN, 0},
    };
    for (const Case& c : cases) {
        PlayerPrefsManager::Gold(c.start);
        EXPECT_EQ(PlayerPrefsManager::AddGold(c.delta), c.expected) << c.start << " + " << c.delta;
        // The return value and the stored one are checked separately, as they could differ.
        EXPECT_EQ(PlayerPrefsManager::Gold(), c.expected);
        PlayerPrefsManager::Diamond(c.start);
        EXPECT_EQ(PlayerPrefsManager::AddDiamond(c.delta), c.expected);
    }
    // The last two arguments are the lower and upper limit. 5 + 1 just reaches 6, 6 + 1 stays
    // there, and -5 - 1 is free to go down to -6.
    EXPECT_EQ(PlayerPrefsManager::SaturatingAdd(5, 1, 0, 6), 6);
    EXPECT_EQ(PlayerPrefsManager::SaturatingAdd(6, 1, 0, 6), 6);
    EXPECT_EQ(PlayerPrefsManager::SaturatingAdd(-5, -1, INT32_MIN, 0), -6);
}

TEST(PlayerPrefsManager, DamagedRowsGetTheirFirstRunValuesAndTheFirstRunIsNotRepeated) {
    // FreshStore is not used because several Prefs objects must open the same file one after
    // another.
    TempFolder folder;
    engine::Resources resources(FENCING_SOURCE_RESOURCES);
    const auto file = folder.path() / "prefs.sqlite";
    {
        // The inner block ends this store's life before the file is changed from outside.
        engine::Prefs prefs;
        ASSERT_TRUE(prefs.open(file));
        PlayerPrefsManager::InitiatePlayerPrefsData();
        PlayerPrefsManager::Gold(1234);
        PlayerPrefsManager::SetLevelStarCountState(1, 1, 3);
        ASSERT_TRUE(prefs.save());
    }
    {
        // Damage: the first-run mark of an unknown kind, a name that is not text, a star count
        // too large for its kind.
        sqlite3* db = nullptr;
        // Goes around Prefs, straight to the database, because the rows needed here are ones its
        // setters would not write.
        ASSERT_EQ(sqlite3_open(file.string().c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db,
                               "UPDATE prefs SET kind = 7 WHERE key = 'hasInitiatePlayerPrefs';"
                               "UPDATE prefs SET svalue = NULL WHERE key = 'PlayerName';"
                               "UPDATE prefs SET ivalue = 99999999999 WHERE key = 'LevelStarCountState_1_1';",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(db);
    }
    engine::Log::setQuiet(true);
    engine::Prefs prefs;
    ASSERT_TRUE(prefs.open(file));
    // One for each UPDATE above.
    EXPECT_EQ(prefs.damagedKeys().size(), 3u);
    EXPECT_FALSE(prefs.damagedCopy().empty());
    // The damaged mark must count as set. If it were taken as missing, the first run would start
    // over and Gold would fall from 1234 to 0.
    PlayerPrefsManager::InitiatePlayerPrefsData();
    engine::Log::setQuiet(false);
    EXPECT_EQ(PlayerPrefsManager::Gold(), 1234) << "the first run must not start over";
    EXPECT_TRUE(PlayerPrefsManager::hasInitiatePlayerPrefs());
    EXPECT_EQ(PlayerPrefsManager::PlayerName(), "You");
    EXPECT_FALSE(prefs.hasKey("LevelStarCountState_1_1")) << "unset on a first run, so unset again";
    EXPECT_TRUE(prefs.saveRequested());
    ASSERT_TRUE(prefs.save());
    // A further opening proves that the repaired values reached the file and not just memory.
    engine::Prefs again;
    ASSERT_TRUE(again.open(file));
    EXPECT_TRUE(again.damagedKeys().empty());
    EXPECT_EQ(again.getString("PlayerName"), "You");
}
