/*
 * Scans the saved lock states for the map's opening city and passes gold and diamonds straight to
 * the saved preferences, keeping no copy of its own.
 */
#include "career/GameMenuModel.h"

#include "data/PlayerPrefsManager.h"
#include "framework/LevelState.h"
#include "framework/MVCName.h"

void GameMenuModel::InitiateName() {
    _name = MVCName::GameMenu;
}

int GameMenuModel::MaxCityID() const {
    for (int city = 1; city <= 9; ++city) {
        for (int level = 1; level <= 6; ++level) {
            if (PlayerPrefsManager::GetAllLevelState(city, level) != static_cast<int>(LevelState::Lock))
                continue;
            // First lock at level 1 of city 4 gives 3; at level 2 of city 4 it gives 4.
            if (level == 1) return city == 1 ? 1 : city - 1;
            return city;
        }
    }
    return 9;
}

std::int32_t GameMenuModel::CurGold() const {
    return PlayerPrefsManager::Gold();
}
void GameMenuModel::CurGold(std::int32_t value) {
    PlayerPrefsManager::Gold(value);
}
std::int32_t GameMenuModel::CurDiamond() const {
    return PlayerPrefsManager::Diamond();
}
void GameMenuModel::CurDiamond(std::int32_t value) {
    PlayerPrefsManager::Diamond(value);
}
