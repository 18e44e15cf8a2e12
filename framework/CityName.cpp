/*
 * Translates city ids to text and back by searching one table, and builds music clip names from
 * the result.
 */
#include "framework/CityName.h"

#include <array>
#include <utility>

namespace {
// The views refer to string literals, so a returned name stays valid for the whole run.
constexpr std::array<std::pair<CityName, std::string_view>, 9> kNames{{
    {CityName::America, "America"},
    {CityName::England, "England"},
    {CityName::India, "India"},
    {CityName::Egypt, "Egypt"},
    {CityName::Russia, "Russia"},
    {CityName::Australia, "Australia"},
    {CityName::Frence, "Frence"},
    {CityName::Houston, "Houston"},
    {CityName::Chicago, "Chicago"},
}};
} // namespace

std::string_view CityNameText(CityName city) {
    for (const auto& [c, n] : kNames)
        if (c == city) return n;
    return {};
}

std::string_view CityNameText(int cityId) {
    return CityNameText(static_cast<CityName>(cityId));
}

std::optional<CityName> CityNameFromText(std::string_view name) {
    for (const auto& [c, n] : kNames)
        if (n == name) return c;
    return std::nullopt;
}

// Id 8 (Houston) is first turned into America and gives "BGM_America"; id 12 has no name and gives
// an empty string instead of a bare "BGM_".
std::string CityMusicName(CityName city) {
    if (city == CityName::Houston || city == CityName::Chicago) city = CityName::America;
    std::string_view name = CityNameText(city);
    return name.empty() ? std::string() : "BGM_" + std::string(name);
}
