#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A fencing suit, keyed by suit identifier (1 is the starting suit).
struct CSV_Equipment {
    std::string SuitName;
    // Price in diamonds.
    int32_t PriceValue = 0;
    // Movement speed factor by suit level, entry L for level L.
    std::vector<float> MoveSpeed;
    // Attack speed factor by suit level; its length minus one is the top level.
    std::vector<float> AttackSpeed;
    // Gold to go from level L to L+1, entry L.
    std::vector<float> UpgradeValue;
};
