#pragma once

#include <string>

// The game's analytics events, each sent once through the bridge's FlurryLogEventMap.
// Callers of the once-only events test and set their Flurry_ flag in the store.
class MyFlurry {
public:
    static constexpr const char* store = "store";
    static constexpr const char* guide = "guide";
    static constexpr const char* mission = "mission";
    static constexpr const char* ad = "ad";
    static constexpr const char* UI = "UI";

    // The level number of the mission events: city 1 has levels 1 to 6, city 2 7 to 12...
    static int LevelNumber(int city, int level) { return (city - 1) * 6 + level; }

    static void DiamondPay(int value);
    static void CashPay(int value);
    static void Rate();
    static void GameStart();
    static void UpgradeGuideEnter();
    static void UpgradeGuideDone();
    static void ChestReward();
    static void MiniGameBubble();
    static void MiniGameReaction();
    static void FirstEnter(int city, int level);
    static void FirstWin(int city, int level);
    static void TotalWin(int city, int level);
    static void TotalLose(int city, int level);
    static void MiniAds();
    static void BigAds();
    static void Equipment();
    static void LevelClick();
    static void LevelEnGarde();
    static void Initiative_upgrade();
};
