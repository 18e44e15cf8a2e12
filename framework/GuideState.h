#pragma once

#include <cstdint>

// State of a guided feature.
enum class GuideState : std::int32_t {
    Lock = 0,
    Guide = 1,
    Done = 2,
};
