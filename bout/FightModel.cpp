/*
 * Keeps the scores of the running bout and works out what a won bout pays. Each score setter
 * writes its field and then raises one shared event with both scores, so listeners get the full
 * pair whichever side changed. The payout reads the mode, city, level and ranking from global game
 * data and the stored preferences, falls back to 0 when nothing applies, and is saved at the end.
 */
#include "bout/FightModel.h"

#include "data/CSVManager.h"
#include "data/PlayerPrefsManager.h"
#include "engine/core/Log.h"
#include "framework/GameData.h"
#include "framework/MVCName.h"

#include <string>

namespace {

// Entry `index` of the city's gold table, truncated; 0 (logged) when the city or the
// entry does not exist.
int CityGold(int cityID, int index) {
    const CSV_City* city = CSVManager::Instance().CSV_CityDic.Find(cityID);
    if (city == nullptr) {
        engine::Log::error("FightModel: no CSV_City record " + std::to_string(cityID) +
                           " for the bout's gold");
        return 0;
    }
    // Levels count from 1 and this table from 0, so level 1 reads entry 0; a level of 0 arrives as
    // -1 and is caught before the cast to an unsigned type.
    if (index < 0 || static_cast<std::size_t>(index) >= city->RegularGoldWin.size()) {
        engine::Log::error("FightModel: CSV_City " + std::to_string(cityID) +
                           " has no RegularGoldWin entry " + std::to_string(index));
        return 0;
    }
    return static_cast<int>(city->RegularGoldWin[static_cast<std::size_t>(index)]);
}

} // namespace

void FightModel::InitiateName() {
    _name = MVCName::FightUI;
}

void FightModel::PlayerScore(int value) {
    playerScore = value;
    E_ScoreUpdate(playerScore, enemyScore);
}

void FightModel::EnemyScore(int value) {
    enemyScore = value;
    E_ScoreUpdate(playerScore, enemyScore);
}

void FightModel::Win(int& gold) {
    gold = 0;
    if (PlayerPrefsManager::NewbieGuide_2()) {
        // The first bout after the tutorial pays the first level's gold of the first city.
        gold = CityGold(1, 0);
        PlayerPrefsManager::NewbieGuide_2(false);
    } else {
        switch (GameData::gameMode) {
        case GameMode::AttackOnce:
        case GameMode::Time:
        case GameMode::Regular:
            gold = CityGold(GameData::CurCityID, GameData::Level - 1);
            break;
        case GameMode::ChampionShip:
            // Only the final pays.
            if (curRound_ == 3 || curRound_ == 4) gold = CityGold(GameData::CurCityID, GameData::Level - 1);
            break;
        case GameMode::Ranking:
            // A smaller number is a better rank: with 8 stored, beating rank 5 pays 10 and stores
            // 5, while beating rank 9 pays 0 and leaves 8.
            if (GameData::rankingLevel < PlayerPrefsManager::playerRanking()) {
                gold = 10;
                PlayerPrefsManager::playerRanking(GameData::rankingLevel);
            }
            break;
        }
    }
    if (GameData::gameMode == GameMode::Ranking) PlayerPrefsManager::AddDiamond(gold);
    PlayerPrefsManager::AddGold(gold);
    PlayerPrefsManager::SaveProgress();
}
