#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "data/CSVManager.h"
#include "tests/data/DataTestEnvironment.h"

namespace {

// The shipped tables, loaded on their own (not through the shared instance).
class ShippedTables : public ::testing::Test {
protected:
    void SetUp() override { data.AnalysisData(); }

    struct Opponent {
        const CSV_Enemy* enemy;
        const CSV_AIBehavior* behavior;
        const CSV_SkillGroup* skills;
    };
    Opponent Get(int32_t id) const {
        const CSV_Enemy& enemy = data.CSV_EnemyDic.at(id);
        return {&enemy, &data.CSV_AIBehaviorDic.at(enemy.AIBehavior),
                &data.CSV_SkillGroupDic.at(enemy.SkillGroup)};
    }

    // b is at least as hard as a.
    static void ExpectNoEasier(const Opponent& a, const Opponent& b, const std::string& where) {
        SCOPED_TRACE(where);
        EXPECT_GE(b.enemy->AttackSpeed, a.enemy->AttackSpeed);
        EXPECT_GE(b.enemy->MoveSpeed, a.enemy->MoveSpeed);
        EXPECT_LE(b.behavior->IdleTimeRange[1], a.behavior->IdleTimeRange[1]);
        EXPECT_LE(b.behavior->FindEnemyTimeRange[1], a.behavior->FindEnemyTimeRange[1]);
        EXPECT_GE(b.skills->SkillWeight_3, a.skills->SkillWeight_3);
    }
    // The opponent comes to the bout: it decides to attack from beyond the distances (about
    // 3.2 to 3.5) where its footwork only pauses, and it does so often enough to attack
    // within a few seconds: in range it draws at least every 1.2 s, and its odds per second
    // of in-range time stay above a third. (How eager it is per level, and how the draws are
    // split between the interval and the odds, is tuned with the balance report: the last
    // city draws less often at higher odds.)
    static void ExpectEngages(const Opponent& o, const std::string& where) {
        SCOPED_TRACE(where);
        EXPECT_GT(o.behavior->AttackRange, 3.5f);
        EXPECT_LE(o.behavior->AttackIntervalTime, 1.2f);
        EXPECT_GE(o.behavior->WeightSkillAction / o.behavior->AttackIntervalTime, 0.35f);
    }
    // How often the opponent's attack is the light one, the attack the player answers best.
    static float LightAttackShare(const CSV_SkillGroup& s) {
        return (s.Skill_1 == "LightAttack" ? s.SkillWeight_1 : 0.f) +
               (s.Skill_2 == "LightAttack" ? 1.f - s.SkillWeight_1 : 0.f);
    }

    engine::Resources resources{FENCING_SOURCE_RESOURCES};
    CSVManager data;
};

} // namespace

TEST_F(ShippedTables, OpponentsGrowHarderAlongTheCareer) {
    std::vector<int32_t> career;
    for (int32_t city = 1; city <= 9; ++city) {
        for (float id : data.CSV_CityDic.at(city).EnemyID)
            career.push_back(static_cast<int32_t>(id));
    }
    ASSERT_EQ(career.size(), 72u);
    // Within a city each opponent is no easier than the one before it, and each level (and
    // championship round) of a city no easier than the same one of the city before. A city's
    // first levels may be gentler than the last of the city before: its levels climb in steps
    // of their own.
    constexpr std::size_t kPerCity = 8;
    for (std::size_t i = 1; i < career.size(); ++i) {
        if (i % kPerCity != 0)
            ExpectNoEasier(Get(career[i - 1]), Get(career[i]), "career step " + std::to_string(i));
        if (i >= kPerCity)
            ExpectNoEasier(Get(career[i - kPerCity]), Get(career[i]),
                           "same level, career step " + std::to_string(i));
        // The light attack gives way to the harder ones city by city, never the other way.
        EXPECT_LE(LightAttackShare(*Get(career[i]).skills), LightAttackShare(*Get(career[i - 1]).skills))
            << "career step " << i;
    }
    EXPECT_EQ(LightAttackShare(*Get(career.front()).skills), 1.f);
    EXPECT_EQ(LightAttackShare(*Get(career.back()).skills), 0.f);
    for (int32_t id : career)
        ExpectEngages(Get(id), "opponent " + std::to_string(id));
    EXPECT_GT(Get(career.back()).enemy->AttackSpeed, Get(career.front()).enemy->AttackSpeed + 0.15f);
    // The opponents' defences change kind along the career: parries, then ripostes.
    EXPECT_EQ(Get(career.front()).skills->Skill_3, "Block");
    EXPECT_EQ(Get(career.back()).skills->Skill_3, "Block_Reactive");

    // The ladder gets harder toward place 1, which is the hardest opponent of all.
    for (int32_t place = 100; place > 1; --place) {
        ExpectNoEasier(Get(data.CSV_RankingDic.at(place).EnemyID),
                       Get(data.CSV_RankingDic.at(place - 1).EnemyID),
                       "ladder place " + std::to_string(place - 1));
    }
    // Place 1 is as hard as any opponent before the last city (the ladder's bouts are short,
    // so its top is the last city's third level).
    const Opponent top = Get(data.CSV_RankingDic.at(1).EnemyID);
    for (int32_t city = 1; city <= 8; ++city) {
        const auto& entries = data.CSV_CityDic.at(city).EnemyID;
        for (std::size_t level = 0; level < 6; ++level)
            ExpectNoEasier(Get(static_cast<int32_t>(entries[level])), top,
                           "place 1 against city " + std::to_string(city));
    }
    for (const auto& [place, row] : data.CSV_RankingDic)
        ExpectEngages(Get(row.EnemyID), "ladder place " + std::to_string(place));

    // The guided bouts are gentler than the first real opponent.
    ExpectNoEasier(Get(99), Get(career.front()), "first lesson");
    ExpectNoEasier(Get(100), Get(career.front()), "first bout");
}

TEST_F(ShippedTables, RewardsAndPricesGrow) {
    for (int32_t city = 2; city <= 9; ++city) {
        const CSV_City& before = data.CSV_CityDic.at(city - 1);
        const CSV_City& now = data.CSV_CityDic.at(city);
        for (std::size_t i = 0; i < 6; ++i)
            EXPECT_GT(now.RegularGoldWin[i], before.RegularGoldWin[i]) << city;
        for (std::size_t i = 0; i < 3; ++i)
            EXPECT_GT(now.ChestReward[i], before.ChestReward[i]) << city;
    }
    for (const auto& [id, city] : data.CSV_CityDic) {
        for (std::size_t i = 1; i < 6; ++i)
            EXPECT_GE(city.RegularGoldWin[i], city.RegularGoldWin[i - 1]) << id;
        for (std::size_t i = 1; i < 3; ++i)
            EXPECT_GT(city.ChestReward[i], city.ChestReward[i - 1]) << id;
    }
    const std::map<int32_t, std::string> suits = {
        {1, "White"}, {2, "Black"}, {3, "Red"}, {4, "Spider"}, {5, "Blue"}};
    for (const auto& [id, colour] : suits) {
        const CSV_Equipment& suit = data.CSV_EquipmentDic.at(id);
        EXPECT_NE(suit.SuitName.find(colour), std::string::npos) << id;
        ASSERT_EQ(suit.UpgradeValue.size(), 8u) << id;
        for (std::size_t level = 1; level < 8; ++level) {
            EXPECT_GT(suit.UpgradeValue[level], suit.UpgradeValue[level - 1]) << id;
        }
        if (id > 1) {
            const CSV_Equipment& previous = data.CSV_EquipmentDic.at(id - 1);
            EXPECT_GT(suit.PriceValue, previous.PriceValue) << id;
            EXPECT_GT(suit.AttackSpeed[8], previous.AttackSpeed[8]) << id;
        }
    }
}

TEST_F(ShippedTables, NamesAndNews) {
    std::set<std::string> names;
    int withComma = 0;
    for (const auto& [id, name] : data.CSV_NameDic) {
        names.insert(name.Name);
        if (name.Name.find(',') != std::string::npos) ++withComma;
        EXPECT_EQ(name.Name.find('^'), std::string::npos);
    }
    EXPECT_GE(names.size(), 120u);
    EXPECT_EQ(names.size(), data.CSV_NameDic.Count());
    EXPECT_GT(withComma, 0);

    std::map<int32_t, int> perType;
    for (const auto& [id, news] : data.CSV_NewsDic) {
        ++perType[news.NewsType];
        const bool win = news.NewsType >= 3 && news.NewsType <= 5;
        // Only the win lines get a city filled in, and only lines 3 to 9 a name.
        EXPECT_EQ(news.Detail.find("[city]") != std::string::npos, win) << id;
        if (news.NewsType <= 2) {
            EXPECT_EQ(news.Detail.find("[player]"), std::string::npos) << id;
        }
        if (news.NewsType >= 7) {
            EXPECT_GT(news.PrestigeNeed, 0) << id;
        }
    }
    EXPECT_GE(perType[1], 3);
    EXPECT_GE(perType[2], 8);
    for (int32_t type = 3; type <= 9; ++type)
        EXPECT_EQ(perType[type], 1) << type;
}
