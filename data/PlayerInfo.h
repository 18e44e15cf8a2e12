#pragma once

#include <cstdint>

#include "data/CSVDictionary.h"
#include "data/CSV_Equipment.h"

// The worn suit's speed factors, which the player's fencer reads.
class PlayerInfo {
public:
    static PlayerInfo& Instance();

    // The suit table (CSV_EquipmentDic of the loaded data).
    const CSVDictionary<CSV_Equipment>* equipmentDic = nullptr;
    // Speed factors of the worn suit at its level (added to 1 by the fencer).
    float playerMoveSpeed = 0;
    float playerAttackSpeed = 0;

    // Takes the suit table and computes the two speeds.
    void InitiatePlayerInfo();
    // Recomputes the speeds after a change of suit or suit level.
    void UpdatePlayerProperty();
    // MoveSpeed and AttackSpeed of suit ID at its stored level. A suit missing
    // from the table gives 0 and 0; a level outside the suit's arrays uses the
    // nearest level there is. Both are logged.
    void PropertyCalculate(int32_t ID, float& tempMoveSpeed, float& tempAttackSpeed);
};
