#pragma once

#include "SpriteFactory.h"
#include "SpriteImage.h"

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

// Builds the UI atlas (UI/Atlas.png, the same pixels raw in UI/Atlas.rgba, and UI/Atlas.json)
// from atlas.json. With "pages" ({"size": [w, h], "groups": [{"sprites": [names], "layouts":
// [scene or template files under the resources folder]}]}) the atlas is cut into pages of
// that size, UI/Atlas for the first and UI/Atlas_<n> for the others: each group's sprites
// (those it names and every one its layouts name, unless an earlier group took it) on pages
// of their own, the sprites no group takes on the last ones. The game uploads a page only
// when it first draws a sprite of it, so the first screens' group holds just what they show.
class AtlasBuilder {
public:
    struct Result {
        int width = 0;
        int height = 0;
        int pages = 1;
        std::size_t spriteCount = 0;
    };

    AtlasBuilder(const SpriteFactory& factory, nlohmann::json recipe, std::string recipePath);

    // Every sprite image of the recipe (aliases excluded), in recipe order.
    std::vector<SpriteImage> makeSprites() const;
    // Packs, writes both files into `uiDir` and returns the atlas size.
    Result write(const std::string& uiDir) const;
    // The sprites of each page group (indices into `images`), in the recipe's order, and last
    // the ones no group takes; layouts are read from `resourcesDir`.
    std::vector<std::vector<std::size_t>> pageGroups(const std::vector<SpriteImage>& images,
                                                     const std::string& resourcesDir) const;
    // The file name (no folder, no extension) of a page's image.
    static std::string pageFileName(int page);

private:
    const SpriteFactory& factory_;
    nlohmann::json recipe_;
    std::string path_;
};
