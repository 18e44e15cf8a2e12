#pragma once

#include "framework/GameMode.h"
#include "framework/MiniGameMode.h"
#include "platform/Platform.h"

#include <string>

// The game's constants and the process-wide choice (city, level, mode, difficulty,
// ranking place) carried from one scene to the next. Nothing here is persisted.
class GameData {
public:
    GameData() = delete;

    // Bout lengths, seconds.
    static constexpr int TimeLength = 30;
    static constexpr int RegularLength = 180;
    static constexpr int AttackOnceLength = 60;
    // Reaction mini-game.
    static constexpr int ReactionGameLength = 20;
    static constexpr int ReactionFaultTimes = 1;
    // Fencer animation timing, seconds.
    static constexpr float AnimationCrossFadeTime = 0.2f;
    static constexpr float IdelStayTime = 0.1f;

    static inline bool isShowArena = false;
    static inline int EnemyChampionScoreSum = 0;
    static inline int ShowStarCount = 0;
    static inline bool winNewsShow = false;
    static inline int CurCityID = 1;
    static inline int SelectCity = 0;
    // Name of the current city; empty until the city map sets it.
    static inline std::string curCityName;
    static inline std::string lastCityName = "America";
    static inline GameMode lastGameMode = GameMode::AttackOnce;
    static inline int Level = 1;
    static inline ::MiniGameMode MiniGameMode = ::MiniGameMode::Easy;
    static inline GameMode gameMode = GameMode::Regular;
    static inline int rankingLevel = 100;
    // Requests for a full-screen advertisement since the last one shown (kept by the bridge).
    static inline int& adsCounter = Platform::adsCounter;

    // Puts every field back to its start-of-run value (a fresh run inside one process,
    // as the headless tests do).
    static void ResetToInitialValues();
};
