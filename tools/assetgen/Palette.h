#pragma once

#include "Color.h"

#include <map>
#include <nlohmann/json.hpp>
#include <string>

// The one place that names the game's colours. A colour reference in a recipe
// is a palette name or "#rrggbb[aa]", optionally followed by modifiers:
// "gold~0.8" (brightness x0.8), "ink/0.5" (alpha 0.5), both may be combined
// ("navy~1.2/0.7"). "$name" refers to a variable of the sprite being drawn.
class Palette {
public:
    Palette() = default;
    Palette(const nlohmann::json& colours, const std::string& where);

    using Vars = std::map<std::string, std::string>;

    // Throws AssetError naming `where` when the reference cannot be resolved.
    Color resolve(const std::string& reference, const std::string& where, const Vars& vars = {}) const;
    bool has(const std::string& name) const { return colours_.count(name) != 0; }

private:
    std::map<std::string, Color> colours_;
};
