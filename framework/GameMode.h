#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// Bout mode.
enum class GameMode : std::int32_t {
    AttackOnce = 0,
    Time = 1,
    Regular = 2,
    ChampionShip = 3,
    Ranking = 4,
};

// The value's name as text ("AttackOnce", "Time", ...); empty for a value outside the list.
std::string_view GameModeName(GameMode mode);
// The mode of that name (exact spelling); nothing for any other text.
std::optional<GameMode> GameModeFromName(std::string_view name);
