#pragma once

// Object pool names; only the bubble game's pool is in use.
struct PoolName {
    static constexpr const char* AttackIcon = "AttackIcon";
    static constexpr const char* DefenceIcon = "DefenceIcon";
    static constexpr const char* WayIcon = "WayIcon";
    static constexpr const char* Bubble = "Bubble";
};
