#pragma once

#include <cstdint>

// Graphics quality step.
enum class Quality : std::int32_t {
    Worst = 0,
    Low = 100,
    Medium = 200,
    High = 300,
};
