/*
 * Restores the shared static state field by field; adsCounter is a reference, so zeroing it also
 * zeroes the counter held in Platform.
 */
#include "framework/GameData.h"

void GameData::ResetToInitialValues() {
    isShowArena = false;
    EnemyChampionScoreSum = 0;
    ShowStarCount = 0;
    winNewsShow = false;
    CurCityID = 1;
    SelectCity = 0;
    curCityName.clear();
    lastCityName = "America";
    lastGameMode = GameMode::AttackOnce;
    Level = 1;
    MiniGameMode = ::MiniGameMode::Easy;
    gameMode = GameMode::Regular;
    rankingLevel = 100;
    adsCounter = 0;
}
