#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Clock.h"

// Everything the game remembers between runs, in the engine's preference store.
// This is the only code that names the stored keys. A property is a pair of
// static functions of one name: `Gold()` reads, `Gold(value)` writes.
//
// Booleans are stored as 1 or 0 and read true only for 1; family keys append
// decimal numbers to a prefix; dates are stored as separate integers.
class PlayerPrefsManager {
public:
    PlayerPrefsManager() = delete;

    // ----------------------------------------------------------- store helpers
    static bool GetBool(const std::string& name);
    static void SetBool(const std::string& name, bool value);

    // A date under `name`: "<name>_Year", "<name>_Month", "<name>_Day" of the
    // local date; the time of day is not kept. Reading gives that date at
    // 19:00:00 local time.
    static void SetDataTime(const std::string& name, const engine::LocalDateTime& dataTime);
    static engine::LocalDateTime GetDataTime(const std::string& name);

    // ------------------------------------------------------ settings, identity
    static bool IsNewUser();
    static void IsNewUser(bool value);
    static bool hasReminderShowed();
    static void hasReminderShowed(bool value);
    // Music on. Writing it also tells the audio side (see E_OpenBgmChanged).
    static bool openBgm();
    static void openBgm(bool value);
    static bool openPush();
    static void openPush(bool value);
    static bool hasRate();
    static void hasRate(bool value);
    static std::string PlayerName();
    static void PlayerName(const std::string& value);
    static std::string playerHeadIcon();
    static void playerHeadIcon(const std::string& value);
    static bool hasInitiatePlayerPrefs();
    static void hasInitiatePlayerPrefs(bool value);

    // Called with the new music setting whenever openBgm is written; the audio
    // manager installs it while it exists (mute = !value) and clears it after.
    static std::function<void(bool)> E_OpenBgmChanged;

    // -------------------------------------------------------------- currencies
    static int32_t Gold();
    static void Gold(int32_t value);
    static int32_t Diamond();
    static void Diamond(int32_t value);
    // Credits (or, negative, debits) a currency, saturating at 0 and at the largest
    // 32-bit value instead of wrapping; returns the new balance. Every change of a
    // currency goes through these.
    static int32_t AddGold(int64_t delta);
    static int32_t AddDiamond(int64_t delta);
    // `value + delta` held within [low, high]: counters never wrap.
    static int32_t SaturatingAdd(int32_t value, int64_t delta, int32_t low = 0, int32_t high = INT32_MAX);

    // ------------------------------------------------------------ saving
    // Puts the progress on disk now: call it right after recording a result or a credit
    // (a bout's reward, a chest, the daily bonus, a purchase). The engine writes every
    // change in one transaction at the end of the current frame.
    static void SaveProgress();
    // Rows the store could not read at open are put back to their first-run values (a
    // key that the first run leaves unset is removed), each named in a warning. Runs
    // before the first-run check, so a damaged "hasInitiatePlayerPrefs" does not start
    // the first run over.
    static void RepairDamagedKeys();

    // ------------------------------------------------- tutorial and guidance
    static bool NewbieGuide_1();
    static void NewbieGuide_1(bool value);
    static bool NewbieGuide_2();
    static void NewbieGuide_2(bool value);
    // GuideState values: 0 Lock, 1 Guide, 2 Done.
    static int32_t ChestGuideState();
    static void ChestGuideState(int32_t value);
    static int32_t ArenaButtonState();
    static void ArenaButtonState(int32_t value);
    static int32_t EquipLevelUpGuideState();
    static void EquipLevelUpGuideState(int32_t value);
    static bool isFirstInReactionGame();
    static void isFirstInReactionGame(bool value);

    // ------------------------------------------------------------------ career
    // LevelState values: 0 Lock, 1 AnimationShow, 2 Challenged.
    static int32_t GetAllLevelState(int32_t cityID, int32_t levelCount);
    static void SetAllLevelState(int32_t levelState, int32_t cityID, int32_t levelCount);
    static int32_t GetLevelStarCountState(int32_t City, int32_t Level);
    static void SetLevelStarCountState(int32_t City, int32_t Level, int32_t starCount);
    static bool GetChesterState(int32_t city, int32_t index);
    static void SetChesterState(int32_t city, int32_t index, bool hasGet);
    static int32_t StarCountValue();
    static void StarCountValue(int32_t value);

    // ---------------------------------------------------------- suits, skills
    static int32_t CurEquipSuit();
    static void CurEquipSuit(int32_t value);
    static bool GetHaveSuit(int32_t ID);
    // Owning suit 2 also raises willSale_2_Show.
    static void SetHaveSuit(int32_t ID, bool haveEquipment);
    static int32_t GetSuitLevel(int32_t SuitID);
    static void SetSuitLevel(int32_t SuitID, int32_t SuitLevel);
    static std::string Skill_1_Name();
    static void Skill_1_Name(const std::string& value);
    static std::string Skill_2_Name();
    static void Skill_2_Name(const std::string& value);
    static std::string Skill_3_Name();
    static void Skill_3_Name(const std::string& value);
    static int32_t CurSkillIndex();
    static void CurSkillIndex(int32_t value);

    // --------------------------------------------------------- ranking ladder
    static int32_t playerRanking();
    static void playerRanking(int32_t value);
    static bool canChallengeRanking();
    static void canChallengeRanking(bool value);
    static std::string GetRankingName(int32_t ranking);
    static void SetRankingName(int32_t ranking, const std::string& name);
    static std::string GetRankingHeadIcon(int32_t ranking);
    static void SetRankingHeadIcon(int32_t ranking, const std::string& name);
    // Index 0 year, 1 day of the year, 2 hour, 3 minute, 4 second of the last
    // challenge (local time). Other indices read -1 and are not written.
    static int32_t GetLastChanllengeTime(int32_t index);
    static void SetLastChanllengeTime(int32_t index, int32_t value);

    // ---------------------------------------------- news, sales, daily counters
    static bool PayNews();
    static void PayNews(bool value);
    static bool GetOnceNews(int32_t index);
    static void SetOnceNews(int32_t index, bool havesShowed);
    static engine::LocalDateTime SaleData();
    static void SaleData(const engine::LocalDateTime& value);
    static bool hasSaleFirstShow();
    static void hasSaleFirstShow(bool value);
    static bool hasSaleFirstGuideShow();
    static void hasSaleFirstGuideShow(bool value);
    static bool willSalePassLevel_5_Show();
    static void willSalePassLevel_5_Show(bool value);
    // The same stored flag as willSalePassLevel_5_Show.
    static bool willSale_2_Show();
    static void willSale_2_Show(bool value);
    static int32_t SalePopTimesInEquipmentScene();
    static void SalePopTimesInEquipmentScene(int32_t value);
    static int32_t DoubleBonusCount();
    static void DoubleBonusCount(int32_t value);
    static engine::LocalDateTime InstallTime();
    static void InstallTime(const engine::LocalDateTime& value);
    static int32_t DaysSpend();
    static void DaysSpend(int32_t value);

    // ------------------------------------------------ one-time analytics flags
    static bool Flurry_IsFirstPlay();
    static void Flurry_IsFirstPlay(bool value);
    static bool Flurry_HasGetChestReward();
    static void Flurry_HasGetChestReward(bool value);
    static bool Flurry_GetFirstEnter(int32_t city, int32_t level);
    static void Flurry_SetFirstEnter(int32_t city, int32_t level, bool value);
    static bool Flurry_GetFirstWin(int32_t city, int32_t level);
    static void Flurry_SetFirstWin(int32_t city, int32_t level, bool value);
    static bool Flurry_FirstEquipment();
    static void Flurry_FirstEquipment(bool value);
    static bool Flurry_FirstLevelClick();
    static void Flurry_FirstLevelClick(bool value);
    static bool Flurry_FirstLevelEnGarde();
    static void Flurry_FirstLevelEnGarde(bool value);
    static bool Flurry_FirstInitiatveUpgrade();
    static void Flurry_FirstInitiatveUpgrade(bool value);

    // ------------------------------------------------------------ daily reset
    // Whole days from the install date at 19:00 to now (local time), truncated
    // toward zero: the count steps up at 19:00 local time each day.
    static int32_t HowManyDaysSpend();
    // Resets the daily counters.
    static void UpdateNextDayTask();

    // ---------------------------------------------------- first-run defaults
    // Writes the first-run values once; does nothing when already done. Uses
    // the data tables (suits, news, names), which throw CSVDataError when bad.
    static void InitiatePlayerPrefsData();
    static void InitiateRankingInfo();
    static void InitiateEquipmentPrefs();
    static void InitiateNews();
    static void InitiateSkillData();
    static void InitiateLevelState();
};
