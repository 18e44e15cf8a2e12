/*
 * Converts bout modes to and from text by scanning one shared table, so both directions agree.
 */
#include "framework/GameMode.h"

#include <array>
#include <utility>

namespace {
// A new mode needs a row here and a larger array size; without a row its name comes back empty.
constexpr std::array<std::pair<GameMode, std::string_view>, 5> kNames{{
    {GameMode::AttackOnce, "AttackOnce"},
    {GameMode::Time, "Time"},
    {GameMode::Regular, "Regular"},
    {GameMode::ChampionShip, "ChampionShip"},
    {GameMode::Ranking, "Ranking"},
}};
} // namespace

std::string_view GameModeName(GameMode mode) {
    for (const auto& [m, n] : kNames)
        if (m == mode) return n;
    return {};
}

std::optional<GameMode> GameModeFromName(std::string_view name) {
    for (const auto& [m, n] : kNames)
        if (n == name) return m;
    return std::nullopt;
}
