/*
 * Draws the images of the recipe's "textures" array in parallel, then checks their names, then
 * saves them in parallel. Each worker fills only its own entry's slot, so drawing needs no lock
 * and the returned names keep recipe order. Digit sheets are drawn here from line segments; other
 * entries go to the sprite factory. The name check sits between the two parallel passes, so a
 * repeated name stops the run before this class saves a PNG.
 */
#include "TextureBuilder.h"

#include "AssetError.h"
#include "ParallelFor.h"
#include "RecipeFile.h"
#include "Rng.h"
#include "ShapeRasterizer.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace {
// One random factor scales red, green and blue together, so a pixel gets lighter or darker but
// keeps its tint; alpha is left alone. An amount of 0.1 asks for factors between 0.9 and 1.1. The
// fixed row-by-row scan matters, because each pixel takes the next number of the seeded sequence.
void addGrain(Canvas& c, float amount, std::uint64_t seed) {
    Rng r(seed);
    for (int y = 0; y < c.height(); ++y) {
        for (int x = 0; x < c.width(); ++x) {
            Color p = c.at(x, y);
            const float n = 1.0f + r.range(-amount, amount);
            c.set(x, y,
                  Color{std::clamp(p.r * n, 0.0f, 1.0f), std::clamp(p.g * n, 0.0f, 1.0f),
                        std::clamp(p.b * n, 0.0f, 1.0f), p.a});
        }
    }
}

// Hashes the name byte by byte, with unsigned wrap-around. The seed depends on the name alone, so
// reordering recipe entries or running on other threads leaves a texture's grain unchanged.
std::uint64_t nameSeed(const std::string& s) {
    std::uint64_t h = 1469598103934665603ull;
    for (unsigned char c : s)
        h = (h ^ c) * 1099511628211ull;
    return h;
}

// Which of the seven segments (a top, b upper right, c lower right, d bottom,
// e lower left, f upper left, g middle) light for each digit.
constexpr unsigned char kSegments[10] = {0x3f, 0x06, 0x5b, 0x4f, 0x66, 0x6d, 0x7d, 0x07, 0x7f, 0x6f};
} // namespace

// The factory and the style are held by reference and must outlive the builder; the recipe and its
// path are owned.
TextureBuilder::TextureBuilder(const SpriteFactory& factory, const Style& style, nlohmann::json recipe,
                               std::string recipePath)
    : factory_(factory), style_(style), recipe_(std::move(recipe)), path_(std::move(recipePath)) {}

// Digits fill the cells row by row: with 4 columns and 3 rows, digit 9 lands in column 1 of row 2
// and the last two cells stay plain background. `cols` must not be 0, and cols * rows must be at
// least 10 for all digits to fit.
Canvas TextureBuilder::digitSheet(int width, int height, int cols, int rows, const Color& on,
                                  const Color& off, const Color& background) {
    Canvas c(width, height, background);
    ShapeRasterizer raster(nullptr);
    const float cw = static_cast<float>(width) / static_cast<float>(cols);
    const float ch = static_cast<float>(height) / static_cast<float>(rows);
    for (int d = 0; d < 10; ++d) {
        const float x0 = static_cast<float>(d % cols) * cw;
        const float y0 = static_cast<float>(d / cols) * ch;
        const float dw = cw * 0.56f;
        const float dh = ch * 0.74f;
        const float left = x0 + (cw - dw) * 0.5f;
        const float top = y0 + (ch - dh) * 0.5f;
        // A cell of 100 by 100 pixels gives dw = 56, dh = 74 and t = 8.96.
        const float t = std::min(dw, dh) * 0.16f; // segment thickness
        const float slant = dw * 0.08f;
        // Segment end points (before slant): a horizontal or vertical bar.
        struct Seg {
            float x0, y0, x1, y1;
        };
        const float midY = top + dh * 0.5f;
        const Seg segs[7] = {
            {left + t, top, left + dw - t, top},                   // a
            {left + dw, top + t, left + dw, midY - t * 0.5f},      // b
            {left + dw, midY + t * 0.5f, left + dw, top + dh - t}, // c
            {left + t, top + dh, left + dw - t, top + dh},         // d
            {left, midY + t * 0.5f, left, top + dh - t},           // e
            {left, top + t, left, midY - t * 0.5f},                // f
            {left + t, midY, left + dw - t, midY},                 // g
        };
        for (int s = 0; s < 7; ++s) {
            // Bit s of the mask belongs to segs[s], so both tables must keep the order a to g.
            const bool lit = (kSegments[d] >> s) & 1;
            // Leans the digit: a point at the top moves right by `slant`, one at the bottom moves
            // left by as much, and midY stays put.
            auto skew = [&](float x, float y) { return Vec2{x + slant * (midY - y) / (dh * 0.5f), y}; };
            Shape glow;
            glow.kind = Shape::Kind::Line;
            glow.points = {skew(segs[s].x0, segs[s].y0), skew(segs[s].x1, segs[s].y1)};
            glow.lineWidth = t;
            // Unlit segments are drawn too, in the `off` colour and without a glow.
            glow.fill.from = lit ? on : off;
            if (lit) {
                glow.hasShadow = true;
                glow.shadow = on.withAlpha(0.55f);
                glow.shadowBlur = t * 0.9f;
            }
            raster.draw(c, glow);
        }
    }
    return c;
}

std::vector<std::string> TextureBuilder::write(const std::string& dir) const {
    const auto& entries = RecipeFile::require(recipe_, "textures", path_);
    if (!entries.is_array()) throw AssetError(path_ + ": \"textures\" must be an array");
    // Sized before the workers start, so the outer vector never reallocates while they hold
    // references into it.
    std::vector<std::vector<SpriteImage>> perEntry(entries.size());
    parallelFor(entries.size(), [&](std::size_t i) {
        const auto& e = entries[i];
        std::vector<SpriteImage>& images = perEntry[i];
        // is_object() comes first because value() throws on anything but an object.
        if (e.is_object() && e.value("kind", "") == "digitSheet") {
            const std::string where = path_ + " texture \"" + e.value("name", "") + "\"";
            const auto size = RecipeFile::require(e, "size", where);
            const Palette& p = style_.palette;
            images.push_back({RecipeFile::require(e, "name", where).get<std::string>(),
                              digitSheet(size.at(0).get<int>(), size.at(1).get<int>(), e.value("cols", 4),
                                         e.value("rows", 3), p.resolve(e.value("on", "digitOn"), where),
                                         p.resolve(e.value("off", "digitOff"), where),
                                         p.resolve(e.value("background", "night"), where)),
                              {0, 0, 0, 0}});
        } else {
            factory_.make(e, path_, images);
        }
        // Seeding by image name gives differently named images from one entry different noise.
        const float grain = e.is_object() ? e.value("grain", 0.0f) : 0.0f;
        if (grain > 0.0f) {
            for (auto& img : images)
                addGrain(img.canvas, grain, nameSeed(img.name));
        }
    });
    std::vector<std::string> names;
    std::set<std::string> seen;
    for (const auto& images : perEntry) {
        for (const auto& img : images) {
            if (!seen.insert(img.name).second)
                throw AssetError(path_ + ": texture \"" + img.name + "\" is defined twice");
            names.push_back(img.name);
        }
    }
    parallelFor(perEntry.size(), [&](std::size_t i) {
        for (const auto& img : perEntry[i])
            img.canvas.savePng(dir + "/" + img.name + ".png");
    });
    return names;
}
