#pragma once

#include "Color.h"

#include <cstdint>
#include <string>
#include <vector>

// An RGBA image in floating point with straight alpha. Everything the
// generator draws ends up on one of these before it is written as PNG.
class Canvas {
public:
    Canvas() = default;
    Canvas(int width, int height, Color fill = Color{0, 0, 0, 0});

    int width() const { return width_; }
    int height() const { return height_; }
    bool empty() const { return width_ == 0 || height_ == 0; }

    const Color& at(int x, int y) const { return pixels_[static_cast<std::size_t>(y) * width_ + x]; }
    void set(int x, int y, const Color& c) { pixels_[static_cast<std::size_t>(y) * width_ + x] = c; }

    // Source-over compositing of `c` with the given coverage (0..1).
    void blend(int x, int y, const Color& c, float coverage);
    // Composites `src` with its top-left corner at (dx, dy), clipped; `opacity` scales its alpha.
    void draw(const Canvas& src, int dx, int dy, float opacity = 1.0f);
    // Copies `src` verbatim (no blending), clipped.
    void copy(const Canvas& src, int dx, int dy);
    // Multiplies the colour (not the alpha) of every pixel.
    void tint(const Color& multiplier);

    std::vector<std::uint8_t> toRGBA8() const;
    // Throws AssetError when the file cannot be written.
    void savePng(const std::string& path) const;
    // The game's raw image form, which it reads with no decoding: "RGBA8RAW", the width and
    // the height as 32-bit little-endian numbers, then the RGBA8 rows, top first; with
    // `mipmaps`, each smaller level follows (half the size, down to 1x1, every texel the
    // rounded mean of the 2x2 it covers), so that the game need not make them at start.
    void saveRaw(const std::string& path, bool mipmaps) const;

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<Color> pixels_;
};
