#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// City identifiers; also the keys of the city table. The names double as text: a city's
// music is "BGM_" + its name and its textures carry its name.
enum class CityName : std::int32_t {
    America = 1,
    England = 2,
    India = 3,
    Egypt = 4,
    Russia = 5,
    Australia = 6,
    Frence = 7,
    Houston = 8,
    Chicago = 9,
};

// The value's name as text ("America", ..., "Frence", ...); empty for an id outside 1..9.
std::string_view CityNameText(CityName city);
// Convenience for ids kept as int (GameData::CurCityID).
std::string_view CityNameText(int cityId);
// The city of that name (exact spelling); nothing for any other text.
std::optional<CityName> CityNameFromText(std::string_view name);
// The city's music clip: "BGM_" + its name; Houston and Chicago play "BGM_America".
// Empty for an id outside 1..9.
std::string CityMusicName(CityName city);
