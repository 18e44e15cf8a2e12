/*
 * Stores and combines float pixels, then turns them into bytes for the two file forms. Drawing
 * goes through blend(), which clips and composites one pixel; draw() repeats it for a whole image,
 * while copy() overwrites. Both savers start from toRGBA8(), so they share the same rounding and
 * the same treatment of transparent pixels.
 */
#include "Canvas.h"

#include "AssetError.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <stb_image_write.h>

Canvas::Canvas(int width, int height, Color fill)
    : width_(width), height_(height), pixels_(static_cast<std::size_t>(width) * height, fill) {}

void Canvas::blend(int x, int y, const Color& c, float coverage) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    const float sa = std::clamp(c.a * coverage, 0.0f, 1.0f);
    // Leaving here also guarantees that oa below is above zero, so the divisions are valid.
    if (sa <= 0.0f) return;
    Color& d = pixels_[static_cast<std::size_t>(y) * width_ + x];
    // The old pixel keeps the share the new one leaves uncovered. White at coverage 0.5 over
    // opaque black gives sa 0.5, da 0.5, oa 1 and a grey of 0.5.
    const float da = d.a * (1.0f - sa);
    const float oa = sa + da;
    d.r = (c.r * sa + d.r * da) / oa;
    d.g = (c.g * sa + d.g * da) / oa;
    d.b = (c.b * sa + d.b * da) / oa;
    d.a = oa;
}

void Canvas::draw(const Canvas& src, int dx, int dy, float opacity) {
    for (int y = 0; y < src.height(); ++y) {
        for (int x = 0; x < src.width(); ++x) {
            const Color& s = src.at(x, y);
            if (s.a > 0.0f) blend(dx + x, dy + y, s, opacity);
        }
    }
}

// set() has no bounds check, so clipping has to happen here; alpha is replaced along with the
// colour.
void Canvas::copy(const Canvas& src, int dx, int dy) {
    for (int y = 0; y < src.height(); ++y) {
        const int ty = dy + y;
        if (ty < 0 || ty >= height_) continue;
        for (int x = 0; x < src.width(); ++x) {
            const int tx = dx + x;
            if (tx < 0 || tx >= width_) continue;
            set(tx, ty, src.at(x, y));
        }
    }
}

void Canvas::tint(const Color& m) {
    for (Color& p : pixels_) {
        p.r = std::clamp(p.r * m.r, 0.0f, 1.0f);
        p.g = std::clamp(p.g * m.g, 0.0f, 1.0f);
        p.b = std::clamp(p.b * m.b, 0.0f, 1.0f);
    }
}

std::vector<std::uint8_t> Canvas::toRGBA8() const {
    std::vector<std::uint8_t> out(pixels_.size() * 4);
    auto q = [](float v) {
        // Rounds to nearest rather than truncating: 0.5 becomes 127.5 and then 128.
        return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
    };
    for (std::size_t i = 0; i < pixels_.size(); ++i) {
        const Color& p = pixels_[i];
        // Fully transparent pixels get a neutral colour so filtering at sprite
        // edges never bleeds an arbitrary hue.
        out[i * 4 + 0] = p.a > 0.0f ? q(p.r) : 0;
        out[i * 4 + 1] = p.a > 0.0f ? q(p.g) : 0;
        out[i * 4 + 2] = p.a > 0.0f ? q(p.b) : 0;
        out[i * 4 + 3] = q(p.a);
    }
    return out;
}

void Canvas::savePng(const std::string& path) const {
    const std::vector<std::uint8_t> bytes = toRGBA8();
    if (width_ <= 0 || height_ <= 0 ||
        stbi_write_png(path.c_str(), width_, height_, 4, bytes.data(), width_ * 4) == 0) {
        throw AssetError("cannot write PNG \"" + path + "\"");
    }
}

void Canvas::saveRaw(const std::string& path, bool mipmaps) const {
    std::vector<std::uint8_t> level = toRGBA8();
    std::ofstream out(path, std::ios::binary);
    const char tag[8] = {'R', 'G', 'B', 'A', '8', 'R', 'A', 'W'};
    out.write(tag, sizeof tag);
    // Shifting out the low byte first fixes the byte order whatever the machine's own.
    for (const int v : {width_, height_})
        for (int shift = 0; shift < 32; shift += 8)
            out.put(static_cast<char>((static_cast<std::uint32_t>(v) >> shift) & 0xFF));
    int w = width_, h = height_;
    while (true) {
        out.write(reinterpret_cast<const char*>(level.data()), static_cast<std::streamsize>(level.size()));
        if (!mipmaps || (w == 1 && h == 1)) break;
        // A side that has reached 1 stays there while the other goes on halving, so 4x1 is
        // followed by 2x1 and 1x1.
        const int nw = std::max(1, w / 2), nh = std::max(1, h / 2);
        std::vector<std::uint8_t> next(static_cast<std::size_t>(nw) * nh * 4);
        // The clamp matters once a side is 1: the second sample then repeats the first instead of
        // reading past the row or column.
        auto at = [&](int x, int y, int c) {
            return static_cast<unsigned>(
                level[(static_cast<std::size_t>(std::min(y, h - 1)) * w + std::min(x, w - 1)) * 4 + c]);
        };
        for (int y = 0; y < nh; ++y)
            for (int x = 0; x < nw; ++x)
                for (int c = 0; c < 4; ++c)
                    next[(static_cast<std::size_t>(y) * nw + x) * 4 + c] = static_cast<std::uint8_t>(
                        (at(2 * x, 2 * y, c) + at(2 * x + 1, 2 * y, c) + at(2 * x, 2 * y + 1, c) +
                         at(2 * x + 1, 2 * y + 1, c) + 2) /
                        4);
        // The next level is made from this one's rounded bytes, not from the float pixels.
        level = std::move(next);
        w = nw;
        h = nh;
    }
    // A failed open leaves the stream's error state set through the loop, so this one test still
    // sees it.
    if (width_ <= 0 || height_ <= 0 || !out) throw AssetError("cannot write \"" + path + "\"");
}
