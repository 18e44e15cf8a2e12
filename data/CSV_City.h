#pragma once

#include <vector>

// A city of the career map, keyed by its CityName value (1 to 9).
struct CSV_City {
    // Opponent keys for levels 1 to 5, then championship rounds 1 to 3.
    std::vector<float> EnemyID;
    // Gold paid for levels 1 to 6.
    std::vector<float> RegularGoldWin;
    // Gold in the city's three chests.
    std::vector<float> ChestReward;
};
