#pragma once

#include <nlohmann/json.hpp>
#include <string>

// Reads one JSON recipe; a missing file or a syntax error becomes an
// AssetError that names the file (and the parser's position).
class RecipeFile {
public:
    static nlohmann::json read(const std::string& path);
    // The value at `key` of `object`, or an AssetError naming `where` and the key.
    static const nlohmann::json& require(const nlohmann::json& object, const std::string& key,
                                         const std::string& where);
};
