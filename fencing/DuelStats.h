#pragma once

#include "fencing/DuelCounts.h"

#include <nlohmann/json.hpp>

// The counts of the development duel, for the run report ("duel").
class DuelStats {
public:
    using Counts = DuelCounts;

    static Counts& Current() { return counts_; }
    static void Reset() {
        counts_ = DuelCounts{};
        active_ = true;
    }
    // A duel has run in this process.
    static bool Active() { return active_; }
    static nlohmann::json ToJson() {
        return nlohmann::json{{"player_touches", counts_.player_touches},
                              {"enemy_touches", counts_.enemy_touches},
                              {"parries", counts_.parries},
                              {"ripostes", counts_.ripostes},
                              {"evasions", counts_.evasions}};
    }

private:
    static inline DuelCounts counts_{};
    static inline bool active_ = false;
};
