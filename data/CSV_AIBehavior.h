#pragma once

#include <cstdint>
#include <vector>

// How a computer opponent paces itself.
struct CSV_AIBehavior {
    // Distance below which the opponent considers attacking.
    float AttackRange = 0;
    // [minimum, maximum] seconds of a pause.
    std::vector<float> IdleTimeRange;
    // [minimum, maximum] seconds of a move.
    std::vector<float> MoveRandomRange;
    // [minimum, maximum] seconds of preparation before an attack.
    std::vector<float> FindEnemyTimeRange;
    // Minimum seconds between two attack decisions.
    float AttackIntervalTime = 0;
    float WeightIdle = 0;
    float WeightMoveRandom = 0;
    // Chance of attacking when in range.
    float WeightSkillAction = 0;
    int32_t Condition = 0;
};
