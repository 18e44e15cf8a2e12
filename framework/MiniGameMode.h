/*
 * Names the three mini-game difficulty steps, numbered upward from the easiest.
 */
#pragma once

#include <cstdint>

// Mini-game difficulty.
enum class MiniGameMode : std::int32_t {
    Easy = 0,
    Normal = 1,
    Hard = 2,
};
