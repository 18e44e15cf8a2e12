#pragma once

#include <optional>
#include <string>

// What the program was asked for on its command line, for the scenes that honour it.
// Unset fields leave each scene to its own defaults (as in tests).
class LaunchOptions {
public:
    // A built-in bot plays the player's side through the on-screen controls.
    static inline std::optional<bool> autoplay;
    // Headless runs that start in a bout end once the bout has finished.
    static inline bool quitAfterBout = false;
};
