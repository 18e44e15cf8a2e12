#pragma once

#include <cstdint>

// A fencer controller's coarse state.
enum class CharactorState : std::int32_t {
    Attack = 0,
    Idle = 1,
    MoveFoward = 2,
    MoveBack = 3,
    Block = 4,
    Skill = 5,
    JumpBack = 6,
};
