#pragma once

#include <cstdint>

// State of a level on the city map.
enum class LevelState : std::int32_t {
    Lock = 0,
    AnimationShow = 1,
    Challenged = 2,
};
