#pragma once

#include "SpriteFactory.h"
#include "SpriteImage.h"

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

// Builds the UI atlas (UI/Atlas.png, the same pixels raw in UI/Atlas.rgba, and UI/Atlas.json)
// from atlas.json.
class AtlasBuilder {
public:
    struct Result {
        int width = 0;
        int height = 0;
        std::size_t spriteCount = 0;
    };

    AtlasBuilder(const SpriteFactory& factory, nlohmann::json recipe, std::string recipePath);

    // Every sprite image of the recipe (aliases excluded), in recipe order.
    std::vector<SpriteImage> makeSprites() const;
    // Packs, writes both files into `uiDir` and returns the atlas size.
    Result write(const std::string& uiDir) const;

private:
    const SpriteFactory& factory_;
    nlohmann::json recipe_;
    std::string path_;
};
