#pragma once

#include <nlohmann/json.hpp>
#include <string>

// Reads one JSON recipe; a missing file or a syntax error becomes an
// AssetError that names the file (and the parser's position).
class RecipeFile {
public:
    static nlohmann::json read(const std::string& path);
    // A recipe "X.json" together with its parts: every "X.d/*.json" beside it, in name
    // order, adds to X's lists (appended) and tables (a key given twice is an error).
    // Each screen of the game keeps its own sprites and textures in a part of its own.
    static nlohmann::json readWithParts(const std::string& path);
    // The value at `key` of `object`, or an AssetError naming `where` and the key.
    static const nlohmann::json& require(const nlohmann::json& object, const std::string& key,
                                         const std::string& where);
};
