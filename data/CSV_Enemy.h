#pragma once

#include <cstdint>

// A computer opponent.
struct CSV_Enemy {
    // Key of its CSV_SkillGroup row.
    int32_t SkillGroup = 0;
    // Key of its CSV_AIBehavior row.
    int32_t AIBehavior = 0;
    // Speed factor of every state but the footwork ones (added to 1).
    float AttackSpeed = 0;
    // Speed factor of "Retreat", "MoveBack" and "MoveForward" (added to 1).
    float MoveSpeed = 0;
};
