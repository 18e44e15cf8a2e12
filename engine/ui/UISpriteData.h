#pragma once

#include <glm/glm.hpp>

#include <string>

namespace engine {

// One sprite of an atlas: its rectangle in the atlas image in pixels (y from the top of
// the image) and the border widths kept unstretched when the sprite is nine-sliced.
struct UISpriteData {
    std::string name;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    int borderLeft = 0;
    int borderBottom = 0;
    int borderRight = 0;
    int borderTop = 0;
    // Every texel of the sprite, and the ones its edge filters in, is opaque white: drawn
    // without being minified, it shows as its colour alone, so it needs no texture read.
    bool white = false;
    // The atlas page the rectangle lies on (0: the first).
    int page = 0;

    bool hasBorder() const { return borderLeft > 0 || borderBottom > 0 || borderRight > 0 || borderTop > 0; }
};

} // namespace engine
