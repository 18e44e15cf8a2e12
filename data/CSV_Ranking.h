#pragma once

#include <cstdint>

// A place of the ranking ladder, keyed 1 (top) to 100.
struct CSV_Ranking {
    // Opponent met when challenging the place.
    int32_t EnemyID = 0;
};
