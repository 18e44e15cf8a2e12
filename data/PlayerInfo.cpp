/*
 * Works out the player's movement and attack speed from the worn suit and its stored level. The
 * suit identifier and level come from PlayerPrefsManager, the speed lists from the equipment
 * table. The results are kept in fields, so UpdatePlayerProperty must run again after a suit or
 * level changes.
 */
#include "data/PlayerInfo.h"

#include <algorithm>
#include <string>
#include <vector>

#include "data/CSVManager.h"
#include "data/PlayerPrefsManager.h"
#include "engine/core/Log.h"

namespace {

float AtLevel(const std::vector<float>& values, int32_t level, int32_t suit, const char* what) {
    // Must come before the clamp: an empty list would give a last index of -1, below the lower
    // bound 0. Otherwise the level is pulled into range, so level 10 with nine values uses entry
    // 8.
    if (values.empty()) {
        engine::Log::warning("suit " + std::to_string(suit) + " has no " + what + " values; using 0");
        return 0;
    }
    const int32_t last = static_cast<int32_t>(values.size()) - 1;
    const int32_t used = std::clamp(level, 0, last);
    if (used != level) {
        engine::Log::warning("suit " + std::to_string(suit) + " level " + std::to_string(level) +
                             " is outside its " + what + " levels 0 to " + std::to_string(last) + "; using " +
                             std::to_string(used));
    }
    return values[static_cast<std::size_t>(used)];
}

} // namespace

PlayerInfo& PlayerInfo::Instance() {
    static PlayerInfo instance;
    return instance;
}

void PlayerInfo::InitiatePlayerInfo() {
    equipmentDic = &CSVManager::Instance().CSV_EquipmentDic;
    UpdatePlayerProperty();
}

void PlayerInfo::UpdatePlayerProperty() {
    PropertyCalculate(PlayerPrefsManager::CurEquipSuit(), playerMoveSpeed, playerAttackSpeed);
}

void PlayerInfo::PropertyCalculate(int32_t ID, float& tempMoveSpeed, float& tempAttackSpeed) {
    // Lets the calculation work even when InitiatePlayerInfo has not run yet.
    if (equipmentDic == nullptr) {
        equipmentDic = &CSVManager::Instance().CSV_EquipmentDic;
    }
    const CSV_Equipment* suit = equipmentDic->Find(ID);
    if (suit == nullptr) {
        engine::Log::warning("suit " + std::to_string(ID) +
                             " is not in the equipment table; normal speed used");
        // Both outputs are set on this path too, so the caller never keeps the previous suit's
        // speeds.
        tempMoveSpeed = 0;
        tempAttackSpeed = 0;
        return;
    }
    const int32_t level = PlayerPrefsManager::GetSuitLevel(ID);
    tempMoveSpeed = AtLevel(suit->MoveSpeed, level, ID, "MoveSpeed");
    tempAttackSpeed = AtLevel(suit->AttackSpeed, level, ID, "AttackSpeed");
}
