#include "RecipeFile.h"

#include "AssetError.h"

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

const nlohmann::json& RecipeFile::require(const nlohmann::json& object, const std::string& key,
                                          const std::string& where) {
    if (!object.is_object() || !object.contains(key)) {
        throw AssetError(where + ": missing \"" + key + "\"");
    }
    return object.at(key);
}
