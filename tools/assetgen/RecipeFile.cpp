/*
 * Reads JSON recipes from disk, merges the parts of a split recipe into one object and looks up
 * mandatory keys. readWithParts loads the main recipe through read, then folds in each part the
 * same way, so syntax errors in a part name that part. Failures handled here surface as
 * AssetError.
 */
#include "RecipeFile.h"

#include "AssetError.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

nlohmann::json RecipeFile::read(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw AssetError("cannot open recipe \"" + path + "\"");
    std::stringstream buffer;
    buffer << in.rdbuf();
    try {
        return nlohmann::json::parse(buffer.str());
    } catch (const nlohmann::json::parse_error& e) {
        throw AssetError("recipe \"" + path + "\" is not valid JSON: " + e.what());
    }
}

nlohmann::json RecipeFile::readWithParts(const std::string& path) {
    namespace fs = std::filesystem;
    nlohmann::json whole = read(path);
    fs::path dir = fs::path(path);
    dir.replace_extension(".d");
    // With an error code, is_directory returns false for a missing directory instead of throwing,
    // so a recipe without parts comes back unchanged.
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return whole;
    std::vector<fs::path> parts;
    for (const auto& e : fs::directory_iterator(dir, ec))
        if (e.path().extension() == ".json") parts.push_back(e.path());
    // Directory iteration has no fixed order; sorting keeps the appended list entries in the same
    // order on each run.
    std::sort(parts.begin(), parts.end());
    for (const auto& part : parts) {
        const nlohmann::json add = read(part.string());
        if (!add.is_object()) throw AssetError("recipe \"" + part.string() + "\" must be a JSON object");
        for (auto it = add.begin(); it != add.end(); ++it) {
            // Each part may carry its own "about" without clashing with the one in the main
            // recipe.
            if (it.key() == "about") continue;
            // operator[] inserts null for a key the recipe lacks, so the first part that has it
            // supplies the whole value, of whatever type, and later parts merge into that.
            nlohmann::json& into = whole[it.key()];
            if (into.is_null()) {
                into = it.value();
            } else if (into.is_array() && it.value().is_array()) {
                into.insert(into.end(), it.value().begin(), it.value().end());
            } else if (into.is_object() && it.value().is_object()) {
                for (auto kv = it.value().begin(); kv != it.value().end(); ++kv) {
                    // Refusing a duplicate keeps the result from depending on which part is read
                    // last.
                    if (into.contains(kv.key()))
                        throw AssetError("recipe \"" + part.string() + "\": \"" + it.key() + "\" entry \"" +
                                         kv.key() + "\" is already defined");
                    into[kv.key()] = kv.value();
                }
            } else {
                throw AssetError("recipe \"" + part.string() + "\": \"" + it.key() +
                                 "\" can only add to a list or a table of " + path);
            }
        }
    }
    return whole;
}

// The result refers into `object`, so it must not outlive it; do not pass a temporary and keep the
// reference.
const nlohmann::json& RecipeFile::require(const nlohmann::json& object, const std::string& key,
                                          const std::string& where) {
    if (!object.is_object() || !object.contains(key)) {
        throw AssetError(where + ": missing \"" + key + "\"");
    }
    return object.at(key);
}
