#pragma once

#include "platform/MyFlurry.h"
#include "platform/Platform.h"

#include <functional>

// Where the bout reaches the native bridge (the feature view and the small full-screen
// advert counter), the analytics catalogue (the three bout events, sent by default), the double-reward
// video button and the main menu's power-up guidance. The bridge hooks call Platform
// unless a test replaces them; the other hooks are installed by their owners while they
// exist, and an empty hook does nothing (or answers false).
struct BoutHooks {
    static inline std::function<void()> ShowFeatureView = &Platform::ShowFeatureView;
    static inline std::function<void()> HideFeatureView = &Platform::HideFeatureView;
    // Counts towards the next small full-screen advert, shown by the native side when due.
    static inline std::function<void()> MySmallAdsCountShow = &Platform::MySmallAdsCountShow;
    // The bridge hooks as the game ships them.
    static void UsePlatform() {
        ShowFeatureView = &Platform::ShowFeatureView;
        HideFeatureView = &Platform::HideFeatureView;
        MySmallAdsCountShow = &Platform::MySmallAdsCountShow;
        FirstWin = &MyFlurry::FirstWin;
        TotalWin = &MyFlurry::TotalWin;
        TotalLose = &MyFlurry::TotalLose;
    }
    // Analytics of a won or lost career bout, by city and level.
    static inline std::function<void(int city, int level)> FirstWin = &MyFlurry::FirstWin;
    static inline std::function<void(int city, int level)> TotalWin = &MyFlurry::TotalWin;
    static inline std::function<void(int city, int level)> TotalLose = &MyFlurry::TotalLose;
    // Whether the result screen may offer the double-reward video.
    static inline std::function<bool()> CanShowDoubleBtn;
    // Tells the menus that the player left a lost bout for the equipment (power-up) screen.
    static inline std::function<void()> SetPowerfulGuide;

    static void Call(const std::function<void()>& hook) {
        if (hook) hook();
    }
    static void Call(const std::function<void(int, int)>& hook, int city, int level) {
        if (hook) hook(city, level);
    }
    static bool Ask(const std::function<bool()>& hook) { return hook && hook(); }
};
