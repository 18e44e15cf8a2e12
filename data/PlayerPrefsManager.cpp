/*
 * Turns named game values into reads and writes of integer and string keys in the engine's current
 * preference store. The accessors go through a few local helpers, and a key that was never written
 * reads as 0, false or an empty string. InitiatePlayerPrefsData first mends damaged keys, then
 * writes the first-run values if their mark is missing; the mending runs that same routine against
 * a temporary store to learn what the values should be. Nothing is cached here, so a write is seen
 * by the next read, and SaveProgress asks the store to put the changes on disk.
 */
#include "data/PlayerPrefsManager.h"

#include <algorithm>

#include "data/CSVDataError.h"
#include "data/CSVManager.h"
#include "engine/core/Calendar.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/prefs/Prefs.h"

// Empty until someone assigns it, so openBgm can be written before the audio side exists. It holds
// one callback: a second assignment replaces the first.
std::function<void(bool)> PlayerPrefsManager::E_OpenBgmChanged;

namespace {

// Looked up on every call and not kept in a static, because RepairDamagedKeys makes a scratch
// store the current one for a while and the same setters must then write there.
engine::Prefs& Store() {
    return engine::Prefs::current();
}

// The default of 0 makes unwritten flags read false and unwritten counters read 0. Suit levels and
// star counts rely on it, since the first run does not write them.
int32_t GetInt(const std::string& key) {
    return Store().getInt(key, 0);
}
void SetInt(const std::string& key, int32_t value) {
    Store().setInt(key, value);
}
std::string GetString(const std::string& key) {
    return Store().getString(key, "");
}
void SetString(const std::string& key, const std::string& value) {
    Store().setString(key, value);
}

// The number follows the prefix directly: "HaveSuit_" with 2 gives "HaveSuit_2".
std::string Key(const char* prefix, int32_t a) {
    return prefix + std::to_string(a);
}
// The underscore between the numbers keeps pairs apart: without it 1 and 12 would give the same
// key as 11 and 2. "RegularLevel_" with 3 and 5 gives "RegularLevel_3_5".
std::string Key(const char* prefix, int32_t a, int32_t b) {
    return prefix + std::to_string(a) + "_" + std::to_string(b);
}

// The position in this array is the index that GetLastChanllengeTime and SetLastChanllengeTime
// take. The strings are the stored key names, so a changed order or spelling would no longer find
// values that are already saved.
const char* const kLastChallengeKeys[] = {
    "LastChanllengeTime_Year",    "LastChanllengeTime_DayOfYear", "LastChanllengeTime_Hour",
    "LastChanllengeTime_Minutes", "LastChanllengeTime_Seconds",
};

// Both the number of ladder places that get a name and the place the player starts on.
constexpr int32_t kRankingPlaces = 100;
// With kLevelsPerCity this bounds the levels that the first run writes as locked: 7 cities of 6
// levels, 42 keys.
constexpr int32_t kRegularCities = 7;
constexpr int32_t kLevelsPerCity = 6;

} // namespace

// ---------------------------------------------------------------- helpers

bool PlayerPrefsManager::GetBool(const std::string& name) {
    return GetInt(name) == 1;
}

void PlayerPrefsManager::SetBool(const std::string& name, bool value) {
    SetInt(name, value ? 1 : 0);
}

// One date takes three keys, and nothing is stored under the bare name. "SaleData" lives in
// "SaleData_Year", "SaleData_Month" and "SaleData_Day", which are also the names a damaged-key
// warning would show.
void PlayerPrefsManager::SetDataTime(const std::string& name, const engine::LocalDateTime& dataTime) {
    SetInt(name + "_Year", dataTime.year);
    SetInt(name + "_Month", dataTime.month);
    SetInt(name + "_Day", dataTime.day);
}

engine::LocalDateTime PlayerPrefsManager::GetDataTime(const std::string& name) {
    // The three numbers become a day number and then a date again, so the result is a full
    // calendar value and not just the stored parts copied over.
    engine::LocalDateTime result = engine::Calendar::date(
        engine::Calendar::dayNumber(GetInt(name + "_Year"), GetInt(name + "_Month"), GetInt(name + "_Day")));
    // HowManyDaysSpend depends on this hour: it is what makes the day count turn at 19:00.
    result.hour = 19;
    return result;
}

// ---------------------------------------------------------------- settings

bool PlayerPrefsManager::IsNewUser() {
    return GetBool("IsNewUser");
}
void PlayerPrefsManager::IsNewUser(bool value) {
    SetBool("IsNewUser", value);
}
bool PlayerPrefsManager::hasReminderShowed() {
    return GetBool("hasReminderShowed");
}
void PlayerPrefsManager::hasReminderShowed(bool value) {
    SetBool("hasReminderShowed", value);
}
bool PlayerPrefsManager::openBgm() {
    return GetBool("SoundManager_openBgm");
}
void PlayerPrefsManager::openBgm(bool value) {
    SetBool("SoundManager_openBgm", value);
    // Calling an empty std::function throws std::bad_function_call, hence the test. The value is
    // stored first, so a callback that reads openBgm sees the new setting.
    if (E_OpenBgmChanged) {
        E_OpenBgmChanged(value);
    }
}
bool PlayerPrefsManager::openPush() {
    return GetBool("openPush");
}
void PlayerPrefsManager::openPush(bool value) {
    SetBool("openPush", value);
}
bool PlayerPrefsManager::hasRate() {
    return GetBool("hasRate");
}
void PlayerPrefsManager::hasRate(bool value) {
    SetBool("hasRate", value);
}
std::string PlayerPrefsManager::PlayerName() {
    return GetString("PlayerName");
}
void PlayerPrefsManager::PlayerName(const std::string& value) {
    SetString("PlayerName", value);
}
std::string PlayerPrefsManager::playerHeadIcon() {
    return GetString("playerHeadIcon");
}
void PlayerPrefsManager::playerHeadIcon(const std::string& value) {
    SetString("playerHeadIcon", value);
}
bool PlayerPrefsManager::hasInitiatePlayerPrefs() {
    return GetBool("hasInitiatePlayerPrefs");
}
void PlayerPrefsManager::hasInitiatePlayerPrefs(bool value) {
    SetBool("hasInitiatePlayerPrefs", value);
}

// -------------------------------------------------------------- currencies

int32_t PlayerPrefsManager::Gold() {
    return GetInt("Gold");
}
// Stores the number as given, without limits; the clamping is done in AddGold.
void PlayerPrefsManager::Gold(int32_t value) {
    SetInt("Gold", value);
}
int32_t PlayerPrefsManager::Diamond() {
    return GetInt("Diamond");
}
void PlayerPrefsManager::Diamond(int32_t value) {
    SetInt("Diamond", value);
}

// ---------------------------------------------------------------- guidance

bool PlayerPrefsManager::NewbieGuide_1() {
    return GetBool("NewbieGuide_1");
}
void PlayerPrefsManager::NewbieGuide_1(bool value) {
    SetBool("NewbieGuide_1", value);
}
bool PlayerPrefsManager::NewbieGuide_2() {
    return GetBool("NewbieGuide_2");
}
void PlayerPrefsManager::NewbieGuide_2(bool value) {
    SetBool("NewbieGuide_2", value);
}
int32_t PlayerPrefsManager::ChestGuideState() {
    return GetInt("ChestGuideState");
}
void PlayerPrefsManager::ChestGuideState(int32_t value) {
    SetInt("ChestGuideState", value);
}
int32_t PlayerPrefsManager::ArenaButtonState() {
    return GetInt("ArenaButtonState");
}
void PlayerPrefsManager::ArenaButtonState(int32_t value) {
    SetInt("ArenaButtonState", value);
}
int32_t PlayerPrefsManager::EquipLevelUpGuideState() {
    return GetInt("EquipLevelUpGuideState");
}
void PlayerPrefsManager::EquipLevelUpGuideState(int32_t value) {
    SetInt("EquipLevelUpGuideState", value);
}
bool PlayerPrefsManager::isFirstInReactionGame() {
    return GetBool("isFirstInReactionGame");
}
void PlayerPrefsManager::isFirstInReactionGame(bool value) {
    SetBool("isFirstInReactionGame", value);
}

// ------------------------------------------------------------------ career

int32_t PlayerPrefsManager::GetAllLevelState(int32_t cityID, int32_t levelCount) {
    // Here levelCount is the number of a level within its city, not a total: InitiateLevelState
    // passes 1 to 6.
    return GetInt(Key("RegularLevel_", cityID, levelCount));
}
// The state comes first here, before the city and level that the getter takes. All three are plain
// integers, so the compiler will not notice a swapped call.
void PlayerPrefsManager::SetAllLevelState(int32_t levelState, int32_t cityID, int32_t levelCount) {
    SetInt(Key("RegularLevel_", cityID, levelCount), levelState);
}
int32_t PlayerPrefsManager::GetLevelStarCountState(int32_t City, int32_t Level) {
    return GetInt(Key("LevelStarCountState_", City, Level));
}
void PlayerPrefsManager::SetLevelStarCountState(int32_t City, int32_t Level, int32_t starCount) {
    SetInt(Key("LevelStarCountState_", City, Level), starCount);
}
bool PlayerPrefsManager::GetChesterState(int32_t city, int32_t index) {
    return GetBool(Key("ChesterState_", city, index));
}
void PlayerPrefsManager::SetChesterState(int32_t city, int32_t index, bool hasGet) {
    SetBool(Key("ChesterState_", city, index), hasGet);
}
int32_t PlayerPrefsManager::StarCountValue() {
    return GetInt("StarCountValue");
}
void PlayerPrefsManager::StarCountValue(int32_t value) {
    SetInt("StarCountValue", value);
}

// ----------------------------------------------------------- suits, skills

int32_t PlayerPrefsManager::CurEquipSuit() {
    return GetInt("CurEquipSuit");
}
void PlayerPrefsManager::CurEquipSuit(int32_t value) {
    SetInt("CurEquipSuit", value);
}
bool PlayerPrefsManager::GetHaveSuit(int32_t ID) {
    return GetBool(Key("HaveSuit_", ID));
}
void PlayerPrefsManager::SetHaveSuit(int32_t ID, bool haveEquipment) {
    SetBool(Key("HaveSuit_", ID), haveEquipment);
    // Only gaining the suit touches the sale flag. Writing false leaves the flag as it is, and
    // writing true again raises it again even if it was lowered in between.
    if (ID == 2 && haveEquipment) {
        willSale_2_Show(true);
    }
}
// Reads 0 until a level is first stored, because InitiateEquipmentPrefs sets ownership but no
// levels.
int32_t PlayerPrefsManager::GetSuitLevel(int32_t SuitID) {
    return GetInt(Key("SuitLevel_", SuitID));
}
void PlayerPrefsManager::SetSuitLevel(int32_t SuitID, int32_t SuitLevel) {
    SetInt(Key("SuitLevel_", SuitID), SuitLevel);
}
std::string PlayerPrefsManager::Skill_1_Name() {
    return GetString("Skill_1_Name");
}
void PlayerPrefsManager::Skill_1_Name(const std::string& value) {
    SetString("Skill_1_Name", value);
}
std::string PlayerPrefsManager::Skill_2_Name() {
    return GetString("Skill_2_Name");
}
void PlayerPrefsManager::Skill_2_Name(const std::string& value) {
    SetString("Skill_2_Name", value);
}
std::string PlayerPrefsManager::Skill_3_Name() {
    return GetString("Skill_3_Name");
}
void PlayerPrefsManager::Skill_3_Name(const std::string& value) {
    SetString("Skill_3_Name", value);
}
int32_t PlayerPrefsManager::CurSkillIndex() {
    return GetInt("CurSkillIndex");
}
void PlayerPrefsManager::CurSkillIndex(int32_t value) {
    SetInt("CurSkillIndex", value);
}

// ----------------------------------------------------------------- ranking

int32_t PlayerPrefsManager::playerRanking() {
    return GetInt("playerRanking");
}
void PlayerPrefsManager::playerRanking(int32_t value) {
    SetInt("playerRanking", value);
}
bool PlayerPrefsManager::canChallengeRanking() {
    return GetBool("canChallengeRanking");
}
void PlayerPrefsManager::canChallengeRanking(bool value) {
    SetBool("canChallengeRanking", value);
}
std::string PlayerPrefsManager::GetRankingName(int32_t ranking) {
    return GetString(Key("RankingName_", ranking));
}
void PlayerPrefsManager::SetRankingName(int32_t ranking, const std::string& name) {
    SetString(Key("RankingName_", ranking), name);
}
std::string PlayerPrefsManager::GetRankingHeadIcon(int32_t ranking) {
    return GetString(Key("RankingHeadIcon_", ranking));
}
void PlayerPrefsManager::SetRankingHeadIcon(int32_t ranking, const std::string& name) {
    SetString(Key("RankingHeadIcon_", ranking), name);
}
int32_t PlayerPrefsManager::GetLastChanllengeTime(int32_t index) {
    // The range test guards the five-element key array. The -1 tells a wrong index from a part
    // that was never stored, which reads 0.
    if (index < 0 || index > 4) {
        return -1;
    }
    return GetInt(kLastChallengeKeys[index]);
}
void PlayerPrefsManager::SetLastChanllengeTime(int32_t index, int32_t value) {
    if (index < 0 || index > 4) {
        return;
    }
    SetInt(kLastChallengeKeys[index], value);
}

// ------------------------------------------------- news, sales, daily counts

bool PlayerPrefsManager::PayNews() {
    return GetBool("payNews");
}
void PlayerPrefsManager::PayNews(bool value) {
    SetBool("payNews", value);
}
bool PlayerPrefsManager::GetOnceNews(int32_t index) {
    return GetBool(Key("OnceNews_", index));
}
void PlayerPrefsManager::SetOnceNews(int32_t index, bool havesShowed) {
    SetBool(Key("OnceNews_", index), havesShowed);
}
engine::LocalDateTime PlayerPrefsManager::SaleData() {
    return GetDataTime("SaleData");
}
void PlayerPrefsManager::SaleData(const engine::LocalDateTime& value) {
    SetDataTime("SaleData", value);
}
// The stored key is "hasSaleFirstBackShow", not the name of the method. The getter and setter must
// keep the same spelling, or saved flags are lost.
bool PlayerPrefsManager::hasSaleFirstShow() {
    return GetBool("hasSaleFirstBackShow");
}
void PlayerPrefsManager::hasSaleFirstShow(bool value) {
    SetBool("hasSaleFirstBackShow", value);
}
bool PlayerPrefsManager::hasSaleFirstGuideShow() {
    return GetBool("hasSaleFirstGuideShow");
}
void PlayerPrefsManager::hasSaleFirstGuideShow(bool value) {
    SetBool("hasSaleFirstGuideShow", value);
}
bool PlayerPrefsManager::willSalePassLevel_5_Show() {
    return GetBool("willSalePassLevel_5_Show");
}
void PlayerPrefsManager::willSalePassLevel_5_Show(bool value) {
    SetBool("willSalePassLevel_5_Show", value);
}
bool PlayerPrefsManager::willSale_2_Show() {
    return GetBool("willSalePassLevel_5_Show");
}
void PlayerPrefsManager::willSale_2_Show(bool value) {
    SetBool("willSalePassLevel_5_Show", value);
}
int32_t PlayerPrefsManager::SalePopTimesInEquipmentScene() {
    return GetInt("SalePopTimesInEquipmentScene");
}
void PlayerPrefsManager::SalePopTimesInEquipmentScene(int32_t value) {
    SetInt("SalePopTimesInEquipmentScene", value);
}
int32_t PlayerPrefsManager::DoubleBonusCount() {
    return GetInt("DoubleBonusCount");
}
void PlayerPrefsManager::DoubleBonusCount(int32_t value) {
    SetInt("DoubleBonusCount", value);
}
engine::LocalDateTime PlayerPrefsManager::InstallTime() {
    return GetDataTime("InstallTime");
}
void PlayerPrefsManager::InstallTime(const engine::LocalDateTime& value) {
    SetDataTime("InstallTime", value);
}
// A stored number that callers set themselves. HowManyDaysSpend computes its count from the clock
// and does not write this one.
int32_t PlayerPrefsManager::DaysSpend() {
    return GetInt("DaysSpend");
}
void PlayerPrefsManager::DaysSpend(int32_t value) {
    SetInt("DaysSpend", value);
}

// --------------------------------------------------------------- analytics

bool PlayerPrefsManager::Flurry_IsFirstPlay() {
    return GetBool("Flurry_IsFirstPlay");
}
void PlayerPrefsManager::Flurry_IsFirstPlay(bool value) {
    SetBool("Flurry_IsFirstPlay", value);
}
bool PlayerPrefsManager::Flurry_HasGetChestReward() {
    return GetBool("Flurry_HasGetChestReward");
}
void PlayerPrefsManager::Flurry_HasGetChestReward(bool value) {
    SetBool("Flurry_HasGetChestReward", value);
}
// This prefix has no underscore at its end, so city 2 and level 4 give "Flurry_FirstEnter2_4".
// Adding one would orphan the flags already saved.
bool PlayerPrefsManager::Flurry_GetFirstEnter(int32_t city, int32_t level) {
    return GetBool(Key("Flurry_FirstEnter", city, level));
}
void PlayerPrefsManager::Flurry_SetFirstEnter(int32_t city, int32_t level, bool value) {
    SetBool(Key("Flurry_FirstEnter", city, level), value);
}
bool PlayerPrefsManager::Flurry_GetFirstWin(int32_t city, int32_t level) {
    return GetBool(Key("Flurry_FirstWin", city, level));
}
void PlayerPrefsManager::Flurry_SetFirstWin(int32_t city, int32_t level, bool value) {
    SetBool(Key("Flurry_FirstWin", city, level), value);
}
bool PlayerPrefsManager::Flurry_FirstEquipment() {
    return GetBool("Flurry_FirstEquipment");
}
void PlayerPrefsManager::Flurry_FirstEquipment(bool value) {
    SetBool("Flurry_FirstEquipment", value);
}
bool PlayerPrefsManager::Flurry_FirstLevelClick() {
    return GetBool("Flurry_FirstLevelClick");
}
void PlayerPrefsManager::Flurry_FirstLevelClick(bool value) {
    SetBool("Flurry_FirstLevelClick", value);
}
bool PlayerPrefsManager::Flurry_FirstLevelEnGarde() {
    return GetBool("Flurry_FirstLevelEnGarde");
}
void PlayerPrefsManager::Flurry_FirstLevelEnGarde(bool value) {
    SetBool("Flurry_FirstLevelEnGarde", value);
}
bool PlayerPrefsManager::Flurry_FirstInitiatveUpgrade() {
    return GetBool("Flurry_FirstInitiatveUpgrade");
}
void PlayerPrefsManager::Flurry_FirstInitiatveUpgrade(bool value) {
    SetBool("Flurry_FirstInitiatveUpgrade", value);
}

// ------------------------------------------------------------- daily reset

int32_t PlayerPrefsManager::HowManyDaysSpend() {
    // Wall-clock days, independent of daylight saving: the count turns at 19:00 by the
    // clock on the wall.
    const int64_t install = engine::Calendar::wallSeconds(InstallTime());
    const int64_t now = engine::Calendar::wallSeconds(engine::Clock::now());
    // Installed on the 3rd at any hour, the start reads as the 3rd at 19:00. On the 4th at 18:59
    // the difference is 86340 seconds, giving 0; a minute later it is 86400, giving 1. On the 3rd
    // at 10:00 the difference is -32400, which truncates to 0 and not to -1.
    const int64_t days = (now - install) / 86400; // truncates toward zero
    // The limits are applied before the narrowing cast, so a clock that is far off gives an
    // extreme count and not a wrapped one.
    if (days > INT32_MAX) return INT32_MAX;
    if (days < INT32_MIN) return INT32_MIN;
    return static_cast<int32_t>(days);
}

// Does not check that a day has passed; the caller decides when to run it.
void PlayerPrefsManager::UpdateNextDayTask() {
    SalePopTimesInEquipmentScene(0);
    DoubleBonusCount(0);
}

// ------------------------------------------------------------------ first run

int32_t PlayerPrefsManager::SaturatingAdd(int32_t value, int64_t delta, int32_t low, int32_t high) {
    // Both operands fit in 63 bits' worth of headroom once delta is clamped.
    const int64_t span = static_cast<int64_t>(high) - static_cast<int64_t>(low);
    // Without this clamp a delta near the 64-bit limits could overflow the sum below. For a value
    // within [low, high] it changes no result, since a step of span + 1 already leaves the range
    // on either side.
    delta = std::clamp<int64_t>(delta, -span - 1, span + 1);
    const int64_t sum = static_cast<int64_t>(value) + delta;
    // With the default limits, value 100 and delta -250 sum to -150 and give 0; value 2147483000
    // and delta 1000 sum to 2147484000 and give 2147483647.
    return static_cast<int32_t>(std::clamp<int64_t>(sum, low, high));
}

// A debit larger than the balance is not refused: with 300 gold, AddGold(-500) stores and returns
// 0. A caller that needs to know whether the price was covered must compare the balance
// beforehand.
int32_t PlayerPrefsManager::AddGold(int64_t delta) {
    const int32_t value = SaturatingAdd(Gold(), delta);
    Gold(value);
    return value;
}

int32_t PlayerPrefsManager::AddDiamond(int64_t delta) {
    const int32_t value = SaturatingAdd(Diamond(), delta);
    Diamond(value);
    return value;
}

void PlayerPrefsManager::SaveProgress() {
    Store().requestSave();
}

void PlayerPrefsManager::RepairDamagedKeys() {
    // This reference is taken before the scratch store exists, so it keeps pointing at the real
    // store while Store() gives the scratch one.
    engine::Prefs& store = Store();
    if (store.damagedKeys().empty()) return;
    // A copy, because the store's own list is cleared on the next line and the keys are still
    // needed below.
    const std::vector<std::string> damaged = store.damagedKeys();
    store.clearDamagedKeys();
    // The first-run values, written into a scratch store.
    std::vector<engine::PrefEntry> firstRun;
    {
        // The inner braces matter: the scratch store must be gone before the repairs are saved,
        // because SaveProgress works on whichever store is current.
        engine::Prefs scratch; // the current store while it lives
        try {
            // This calls back into the routine that called us. The nested RepairDamagedKeys
            // returns at once because the scratch store has no damaged keys, and the missing
            // first-run mark there lets all the defaults be written.
            InitiatePlayerPrefsData();
        } catch (const CSVDataError& e) {
            // Values written before the table error stay in the scratch store and are still used.
            // Keys the routine had not reached look like keys that the first run leaves unset.
            engine::Log::error(std::string("the first-run values cannot be rebuilt: ") + e.what());
        }
        // Copied out while the scratch store is still alive. The ladder names and icons in it are
        // newly drawn, so a damaged one comes back with a random value, not its earlier one.
        firstRun = scratch.entries();
    }
    for (const std::string& key : damaged) {
        auto it = std::find_if(firstRun.begin(), firstRun.end(),
                               [&](const engine::PrefEntry& e) { return e.key == key; });
        if (it == firstRun.end()) {
            // With the key gone, its getter falls back to 0, false or an empty string.
            store.deleteKey(key);
            engine::Log::warning("preference '" + key +
                                 "' was damaged; it is unset again, as on a first run");
            continue;
        }
        // The value goes back with the kind the first run gave it, which is the kind its getter
        // asks for.
        switch (it->kind) {
        case engine::PrefKind::Int:
            store.setInt(key, it->i);
            break;
        case engine::PrefKind::Float:
            store.setFloat(key, it->f);
            break;
        case engine::PrefKind::String:
            store.setString(key, it->s);
            break;
        }
        engine::Log::warning("preference '" + key + "' was damaged; it is restored to its first-run value " +
                             it->valueText());
    }
    SaveProgress();
}

void PlayerPrefsManager::InitiatePlayerPrefsData() {
    RepairDamagedKeys();
    if (hasInitiatePlayerPrefs()) {
        return;
    }
    // A store that has no file has nothing on disk to keep, so the copy is made only when there is
    // a path.
    if (!Store().entries().empty() && !Store().file().empty()) {
        // A store with values but without the first-run mark: keep it as it was first.
        const std::filesystem::path copy = Store().keepCopy("before-first-run");
        engine::Log::warning("preference store " + Store().file().string() +
                             " holds values but no first-run mark; the first run starts over" +
                             (copy.empty() ? std::string() : ", a copy is kept as " + copy.string()));
    }
    openBgm(true);
    openPush(true);
    Gold(0);
    Diamond(0);
    NewbieGuide_1(true);
    NewbieGuide_2(true);
    InitiateEquipmentPrefs();
    InitiateNews();
    InitiateLevelState();
    InitiateSkillData();
    PlayerName("You");
    playerHeadIcon("touxiang_1");
    // Must follow InitiateLevelState, which writes 0 for every level and would lock this one
    // again. The result is that city 1, level 1 alone starts in state 1.
    SetAllLevelState(1, 1, 1);
    InitiateRankingInfo();
    hasRate(false);
    // Read once, so the sale date and the install date agree even if midnight passes during the
    // first run.
    const engine::LocalDateTime today = engine::Clock::localTime(engine::Clock::nowUnix());
    SaleData(today);
    IsNewUser(true);
    isFirstInReactionGame(true);
    InstallTime(today);
    DaysSpend(0);
    // Written last on purpose: if a table error throws above, the mark stays unset and the next
    // call goes through the first run again.
    hasInitiatePlayerPrefs(true);
}

void PlayerPrefsManager::InitiateRankingInfo() {
    playerRanking(kRankingPlaces);
    canChallengeRanking(true);
    const CSVDictionary<CSV_Name>& names = CSVManager::Instance().CSV_NameDic;
    const int32_t count = static_cast<int32_t>(names.Count());
    // Tested before drawing, because with no names the range from 1 to count + 1 would be empty.
    if (count == 0) {
        throw CSVDataError("CSV_Name", 0, "the table holds no names for the ranking ladder");
    }
    for (int32_t place = 1; place <= kRankingPlaces; ++place) {
        // The upper bound is exclusive: with 250 names the call is range(1, 251) and the key lies
        // between 1 and 250. Each place draws on its own, so a name can appear more than once.
        const int32_t key = engine::Random::range(1, count + 1);
        const CSV_Name* name = names.Find(key);
        if (name == nullptr) {
            throw CSVDataError("CSV_Name", 0,
                               "no name with key " + std::to_string(key) + " (keys must run from 1 to " +
                                   std::to_string(count) + " without gaps)");
        }
        SetRankingName(place, name->Name);
        // Gives icons 2 to 8; number 1 is the icon the player starts with.
        SetRankingHeadIcon(place, "touxiang_" + std::to_string(engine::Random::range(2, 9)));
    }
}

void PlayerPrefsManager::InitiateEquipmentPrefs() {
    CurEquipSuit(1);
    for (const auto& [id, suit] : CSVManager::Instance().CSV_EquipmentDic) {
        SetHaveSuit(id, false);
    }
    // Comes after the loop, which has just marked every suit in the table, suit 1 included, as not
    // owned. The false writes do not raise the sale flag of suit 2.
    SetHaveSuit(1, true);
}

void PlayerPrefsManager::InitiateNews() {
    for (const auto& [id, news] : CSVManager::Instance().CSV_NewsDic) {
        // News of other types gets no key here and still reads as not shown, because a missing
        // flag reads false.
        if (news.NewsType == 1) {
            SetOnceNews(id, false);
        }
    }
}

void PlayerPrefsManager::InitiateSkillData() {
    Skill_1_Name("AttackSmall");
    Skill_2_Name("AttackBig");
    Skill_3_Name("Block");
    CurSkillIndex(0);
}

void PlayerPrefsManager::InitiateLevelState() {
    for (int32_t city = 1; city <= kRegularCities; ++city) {
        for (int32_t level = 1; level <= kLevelsPerCity; ++level) {
            // The first argument is the state, so this locks the level.
            SetAllLevelState(0, city, level);
        }
    }
}
