#pragma once

#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

// Finds the sprite names that code and layouts refer to, so that a test can
// insist the atlas has every one.
//
// In C++ code: a string literal that is a whole argument of a call whose name
// contains "SpriteName" (setSpriteName("anniu"), SwapSpriteNames("a", "b")),
// or the whole initialiser of a variable whose name contains "SpriteName"
// (pressedSpriteName = "anniu"). Built names ("level_" + n) are not counted.
// In JSON layouts: the string value of every key "sprite" or "spriteName".
class SpriteReferenceScanner {
public:
    // name -> where it was first seen ("file:line").
    using References = std::map<std::string, std::string>;

    static void scanCode(const std::string& text, const std::string& file, References& out);
    static void scanJson(const nlohmann::json& doc, const std::string& file, References& out);
    // Scans the .cpp/.h files under each of `codeDirs` and the .json files under
    // `layoutDir` (skipping `skipDir`), all relative to `root`.
    static References scanTree(const std::string& root, const std::vector<std::string>& codeDirs,
                               const std::string& layoutDir, const std::string& skipDir,
                               std::vector<std::string>* malformed = nullptr);
};
