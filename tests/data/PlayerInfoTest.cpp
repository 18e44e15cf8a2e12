/*
 * Stores a worn suit and a suit level, then checks the speeds that PlayerInfo looks up in the
 * equipment table. The stored suit picks the row and its level is the index into that row's speed
 * arrays. PlayerInfo is a shared instance, so each test calls InitiatePlayerInfo on its own fresh
 * store before reading from it.
 */
#include <gtest/gtest.h>

#include "data/CSVManager.h"
#include "data/PlayerInfo.h"
#include "data/PlayerPrefsManager.h"
#include "tests/data/DataTestEnvironment.h"

TEST(PlayerInfo, SpeedsOfTheWornSuitAtItsLevel) {
    FreshStore store;
    const CSVDictionary<CSV_Equipment>& suits = CSVManager::Instance().CSV_EquipmentDic;
    PlayerPrefsManager::CurEquipSuit(3);
    PlayerPrefsManager::SetSuitLevel(3, 4);

    PlayerInfo& info = PlayerInfo::Instance();
    info.InitiatePlayerInfo();
    EXPECT_EQ(info.equipmentDic, &suits);
    EXPECT_FLOAT_EQ(info.playerMoveSpeed, suits.at(3).MoveSpeed[4]);
    EXPECT_FLOAT_EQ(info.playerAttackSpeed, suits.at(3).AttackSpeed[4]);

    // Each suit's factors grow with its level.
    for (const auto& [id, suit] : suits) {
        for (std::size_t level = 1; level < suit.AttackSpeed.size(); ++level) {
            EXPECT_GT(suit.AttackSpeed[level], suit.AttackSpeed[level - 1]) << id;
            EXPECT_GT(suit.MoveSpeed[level], suit.MoveSpeed[level - 1]) << id;
        }
    }

    PlayerPrefsManager::CurEquipSuit(1);
    PlayerPrefsManager::SetSuitLevel(1, 0);
    info.UpdatePlayerProperty();
    EXPECT_FLOAT_EQ(info.playerAttackSpeed, suits.at(1).AttackSpeed[0]);

    // No level gives -1, so a result that was never written would show.
    float move = -1, attack = -1;
    PlayerPrefsManager::SetSuitLevel(5, 8);
    info.PropertyCalculate(5, move, attack);
    EXPECT_FLOAT_EQ(move, suits.at(5).MoveSpeed[8]);
    EXPECT_FLOAT_EQ(attack, suits.at(5).AttackSpeed[8]);
}

TEST(PlayerInfo, DamagedStoredSuitOrLevelStillGivesSpeeds) {
    FreshStore store;
    const CSVDictionary<CSV_Equipment>& suits = CSVManager::Instance().CSV_EquipmentDic;
    PlayerInfo& info = PlayerInfo::Instance();
    info.InitiatePlayerInfo();

    float move = -1, attack = -1;
    // Levels outside the array are held to its ends: 40 reads the last entry and -3 the first.
    PlayerPrefsManager::SetSuitLevel(2, 40);
    info.PropertyCalculate(2, move, attack);
    EXPECT_FLOAT_EQ(attack, suits.at(2).AttackSpeed.back());
    PlayerPrefsManager::SetSuitLevel(2, -3);
    info.PropertyCalculate(2, move, attack);
    EXPECT_FLOAT_EQ(move, suits.at(2).MoveSpeed.front());

    // No row has key 42, so both speeds become 0 instead of the lookup failing.
    PlayerPrefsManager::CurEquipSuit(42);
    info.UpdatePlayerProperty();
    EXPECT_FLOAT_EQ(info.playerMoveSpeed, 0.f);
    EXPECT_FLOAT_EQ(info.playerAttackSpeed, 0.f);
}
