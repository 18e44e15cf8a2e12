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

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<Color> pixels_;
};
