#pragma once

#include "SpriteFactory.h"

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

// Writes every image of textures.json as Texture/<name>.png. Entries use the
// sprite kinds of SpriteFactory, plus "digitSheet" (the 3D score digits:
// digit d in column d mod 4, row d / 4 from the top) and an optional "grain"
// (fine deterministic noise for cloth, wood and paper).
class TextureBuilder {
public:
    TextureBuilder(const SpriteFactory& factory, const Style& style, nlohmann::json recipe,
                   std::string recipePath);
    std::vector<std::string> write(const std::string& textureDir) const;

    // The score digit sheet; public so that its layout can be checked.
    static Canvas digitSheet(int width, int height, int cols, int rows, const Color& on, const Color& off,
                             const Color& background);

private:
    const SpriteFactory& factory_;
    const Style& style_;
    nlohmann::json recipe_;
    std::string path_;
};
