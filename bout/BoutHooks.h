#pragma once

#include <functional>

// Where the bout reaches the analytics catalogue (the three bout events) and the native
// bridge (the feature view and the small full-screen advert counter). Those install the
// hooks while they exist; an empty hook does nothing.
struct BoutHooks {
    static inline std::function<void()> ShowFeatureView;
    static inline std::function<void()> HideFeatureView;
    // Counts towards the next small full-screen advert, shown by the native side when due.
    static inline std::function<void()> MySmallAdsCountShow;
    // Analytics of a won or lost career bout, by city and level.
    static inline std::function<void(int city, int level)> FirstWin;
    static inline std::function<void(int city, int level)> TotalWin;
    static inline std::function<void(int city, int level)> TotalLose;

    static void Call(const std::function<void()>& hook) {
        if (hook) hook();
    }
    static void Call(const std::function<void(int, int)>& hook, int city, int level) {
        if (hook) hook(city, level);
    }
};
