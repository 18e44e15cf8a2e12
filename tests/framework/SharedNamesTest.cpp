/*
 * Pins the start values of the process-wide GameData fields and the text behind the shared name
 * constants, city names and game modes. GameData is static state that two tests share, so the
 * first has to run before the second writes to it, and the reset in the second leaves the start
 * values in place again. The name tests touch no GameData, so their order does not matter.
 */
#include "framework/AnimationName.h"
#include "framework/AudioName.h"
#include "framework/CityName.h"
#include "framework/FSM_Name.h"
#include "framework/GameData.h"
#include "framework/GameMode.h"
#include "framework/SceneName.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Both GameData tests rely on this list, so a new field needs a check here and a differing value
// in the reset test.
void expectStartValues() {
    EXPECT_EQ(GameData::gameMode, GameMode::Regular);
    EXPECT_EQ(GameData::Level, 1);
    EXPECT_EQ(GameData::CurCityID, 1);
    EXPECT_EQ(GameData::rankingLevel, 100);
    EXPECT_EQ(GameData::lastCityName, "America");
    EXPECT_EQ(GameData::lastCityName, CityNameText(CityName::America));
    EXPECT_EQ(GameData::lastGameMode, GameMode::AttackOnce);
    EXPECT_EQ(GameData::MiniGameMode, MiniGameMode::Easy);
    EXPECT_TRUE(GameData::curCityName.empty());
    EXPECT_EQ(GameData::SelectCity, 0);
    EXPECT_EQ(GameData::EnemyChampionScoreSum, 0);
    EXPECT_EQ(GameData::ShowStarCount, 0);
    EXPECT_EQ(GameData::adsCounter, 0);
    EXPECT_FALSE(GameData::isShowArena);
    EXPECT_FALSE(GameData::winNewsShow);
}

// Runs first in this binary: nothing has written GameData yet.
TEST(GameDataValues, StartOfRunValues) {
    expectStartValues();
}

// Each field first gets a value other than its start value, for example rankingLevel 3 against
// 100, so a field that the reset forgets fails its check.
TEST(GameDataValues, ResetPutsEveryFieldBackToItsStartValue) {
    GameData::gameMode = GameMode::Ranking;
    GameData::Level = 6;
    GameData::CurCityID = 9;
    GameData::rankingLevel = 3;
    GameData::lastCityName = "Egypt";
    GameData::curCityName = "Egypt";
    GameData::lastGameMode = GameMode::Time;
    GameData::MiniGameMode = MiniGameMode::Hard;
    GameData::SelectCity = 4;
    GameData::EnemyChampionScoreSum = 7;
    GameData::ShowStarCount = 3;
    GameData::adsCounter = 2;
    GameData::isShowArena = true;
    GameData::winNewsShow = true;
    GameData::ResetToInitialValues();
    expectStartValues();
}

// These strings are compared letter by letter, so tidying a spelling such as BGM_Frence breaks the
// test. FightingScene is the one entry whose text equals its constant.
TEST(SharedNames, SpellingsThatDifferFromTheirConstantNames) {
    EXPECT_STREQ(FSM_Name::AttackTwiceSlow, "AttackTwice_Slow");
    EXPECT_STREQ(AnimationName::AttackTwiceSlow, "AttackTwice_Slow");
    EXPECT_STREQ(AnimationName::StartToIdel, "StartToIdle");
    EXPECT_STREQ(AudioName::BGM_French, "BGM_Frence");
    EXPECT_STREQ(AudioName::BGM_UK, "BGM_England");
    EXPECT_STREQ(AudioName::BGM_USA, "BGM_America");
    EXPECT_EQ(SceneName::FightingScene, "FightingScene");
}

TEST(SharedNames, CityNamesAsTextAndAsMusic) {
    struct Case {
        CityName city;
        const char* text;
        const char* music;
    };
    // Houston and Chicago share America's music, so a music name does not lead back to a single
    // city.
    const Case cases[] = {
        {CityName::America, "America", AudioName::BGM_USA},
        {CityName::England, "England", AudioName::BGM_UK},
        {CityName::India, "India", AudioName::BGM_India},
        {CityName::Egypt, "Egypt", AudioName::BGM_Egypt},
        {CityName::Russia, "Russia", AudioName::BGM_Russia},
        {CityName::Australia, "Australia", AudioName::BGM_Australia},
        {CityName::Frence, "Frence", AudioName::BGM_French},
        {CityName::Houston, "Houston", AudioName::BGM_USA},
        {CityName::Chicago, "Chicago", AudioName::BGM_USA},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CityNameText(c.city), c.text);
        EXPECT_EQ(CityNameText(static_cast<int>(c.city)), c.text);
        // The lookup returns an optional, and an empty one compares unequal to a city, so an
        // unknown text fails here without being dereferenced.
        EXPECT_EQ(CityNameFromText(c.text), c.city);
        EXPECT_EQ(CityMusicName(c.city), c.music) << c.text;
    }
    // Numbers that belong to no city give empty names, not those of a neighbour or a default city.
    for (int bad : {0, 10, -1}) {
        EXPECT_TRUE(CityNameText(bad).empty()) << bad;
        EXPECT_TRUE(CityMusicName(static_cast<CityName>(bad)).empty()) << bad;
    }
    EXPECT_FALSE(CityNameFromText("france").has_value());
    EXPECT_FALSE(CityNameFromText("").has_value());
}

TEST(SharedNames, GameModeNamesRoundTrip) {
    for (GameMode m : {GameMode::AttackOnce, GameMode::Time, GameMode::Regular, GameMode::ChampionShip,
                       GameMode::Ranking}) {
        std::string name(GameModeName(m));
        EXPECT_FALSE(name.empty());
        EXPECT_EQ(GameModeFromName(name), m) << name;
    }
    EXPECT_EQ(GameModeName(GameMode::ChampionShip), "ChampionShip");
    EXPECT_TRUE(GameModeName(static_cast<GameMode>(5)).empty());
    EXPECT_FALSE(GameModeFromName("regular").has_value());
}

} // namespace
