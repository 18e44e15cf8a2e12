/*
 * Gives each scene name one spelling for the code that loads or compares scenes.
 */
#pragma once

#include <string>

// Scene names, set once when the program starts.
struct SceneName {
    // inline makes each name a single string shared by all source files. The strings are built
    // during start-up, so another static's initialiser must not rely on them being ready.
    static inline const std::string InitiateScene = "InitiateScene";
    static inline const std::string LoadingScene = "LoadingScene";
    static inline const std::string GameMenuScene = "GameMenuScene";
    static inline const std::string FightingScene = "FightingScene";
    static inline const std::string MainMenuScene = "MainMenuScene";
    static inline const std::string GuideScene = "GuideScene";
    static inline const std::string EquipmentScene = "EquipmentScene";
    static inline const std::string ShopScene = "ShopScene";
    static inline const std::string ReactionGame = "ReactionGame";
    static inline const std::string HitBubblesGame = "HitBubblesGame";
};
