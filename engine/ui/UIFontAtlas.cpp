/*
 * Draws a font's characters once into a single texture and records where each one landed, so text
 * can be drawn as textured rectangles. The first request for a font opens its face, rasterises the
 * characters, packs them in rows and makes a texture from their alpha. Later requests return the
 * stored result, and lookups use the finished table alone without touching the font library.
 */
#include "engine/ui/UIFontAtlas.h"

#include "engine/core/Log.h"
#include "engine/core/TtfLibrary.h"
#include "engine/render/Texture.h"
#include "engine/ui/UIFont.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace engine {

namespace {
constexpr int kAtlasWidth = 1024;
// Empty pixels kept around each glyph, so filtered sampling at its edge does not pick up a
// neighbour.
constexpr int kPadding = 2;

struct Raster {
    char32_t cp;
    int w, h;
    int advance;
    std::vector<std::uint8_t> alpha; // one byte a pixel
};
} // namespace

UIFontAtlas* UIFontAtlas::get(UIFont& font) {
    // Kept for the whole run (never torn down by static destruction, which could
    // otherwise outlive the GL bookkeeping its texture reports to).
    static auto& atlases = *new std::map<std::string, std::unique_ptr<UIFontAtlas>>();
    auto it = atlases.find(font.name());
    if (it != atlases.end()) return it->second.get();
    auto atlas = std::make_unique<UIFontAtlas>();
    // A failed build is stored as a null entry, so it is not repeated at each request.
    if (!atlas->build(font)) atlas.reset();
    UIFontAtlas* raw = atlas.get();
    atlases[font.name()] = std::move(atlas);
    return raw;
}

const UIFontAtlas::Glyph* UIFontAtlas::glyph(char32_t cp) const {
    auto it = glyphs_.find(cp);
    if (it != glyphs_.end()) return &it->second;
    // Characters outside the table fall back to '?'; the result is nullptr when the table has no
    // '?' either.
    it = glyphs_.find(U'?');
    return it == glyphs_.end() ? nullptr : &it->second;
}

bool UIFontAtlas::build(UIFont& font) {
    if (!font.loadTrueType()) return false;
    TTF_Font* face = font.face();
    const TtfLibrary* ttf = font.library();
    std::vector<Raster> rasters;
    auto add = [&](char32_t cp) {
        // Characters the face lacks or fails to draw are left out of the table, so glyph()
        // substitutes '?' for them.
        if (!ttf->GlyphIsProvided32(face, cp)) return;
        int minx, maxx, miny, maxy, advance;
        if (ttf->GlyphMetrics32(face, cp, &minx, &maxx, &miny, &maxy, &advance) != 0) return;
        SDL_Color white{255, 255, 255, 255};
        SDL_Surface* s = ttf->RenderGlyph32_Blended(face, cp, white);
        if (!s) return;
        // RGBA32 fixes the byte order as R, G, B, A on any platform, which is why alpha is read at
        // offset 3 below.
        SDL_Surface* rgba = ttf->ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
        ttf->FreeSurface(s);
        if (!rgba) return;
        // The glyphs are drawn white: only their alpha is kept.
        Raster r{cp, rgba->w, rgba->h, advance, {}};
        r.alpha.resize(static_cast<std::size_t>(r.w) * static_cast<std::size_t>(r.h));
        ttf->LockSurface(rgba);
        for (int y = 0; y < r.h; ++y) {
            // Rows are pitch bytes apart, which may be more than four times the width.
            const std::uint8_t* in = static_cast<const std::uint8_t*>(rgba->pixels) +
                                     static_cast<std::size_t>(y) * static_cast<std::size_t>(rgba->pitch);
            std::uint8_t* out = r.alpha.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(r.w);
            for (int x = 0; x < r.w; ++x)
                out[x] = in[static_cast<std::size_t>(x) * 4u + 3u];
        }
        ttf->UnlockSurface(rgba);
        ttf->FreeSurface(rgba);
        rasters.push_back(std::move(r));
    };
    for (char32_t cp = 32; cp < 127; ++cp)
        add(cp);
    for (char32_t cp = 160; cp < 256; ++cp)
        add(cp);
    if (rasters.empty()) {
        Log::error("font '" + font.name() + "': no glyph could be drawn");
        return false;
    }
    // Rows of glyphs, left to right.
    struct Place {
        int x, y;
    };
    std::vector<Place> places;
    int x = kPadding, y = kPadding, rowH = 0;
    for (auto& r : rasters) {
        // Starts a new row when the glyph and its right padding would pass the edge. Of three
        // glyphs 500 wide, the first two sit at x = 2 and 504; the third would reach 1006 + 500 +
        // 2 = 1508, more than 1024, so it goes back to x = 2 one row down.
        if (x + r.w + kPadding > kAtlasWidth) {
            x = kPadding;
            y += rowH + kPadding;
            rowH = 0;
        }
        places.push_back({x, y});
        x += r.w + kPadding;
        rowH = std::max(rowH, r.h);
    }
    // As tall as the rows need (no power of two: the GL copy and the one kept here are
    // a fifth smaller for the game's font).
    const int height = y + rowH + kPadding;
    std::vector<std::uint8_t> alpha(static_cast<std::size_t>(kAtlasWidth) * static_cast<std::size_t>(height),
                                    0);
    // The two lists run in parallel: index i gives one glyph's pixels and its position.
    for (std::size_t i = 0; i < rasters.size(); ++i) {
        const Raster& r = rasters[i];
        const Place& p = places[i];
        for (int row = 0; row < r.h; ++row)
            std::memcpy(alpha.data() + static_cast<std::size_t>(p.y + row) * kAtlasWidth +
                            static_cast<std::size_t>(p.x),
                        r.alpha.data() + static_cast<std::size_t>(row) * static_cast<std::size_t>(r.w),
                        static_cast<std::size_t>(r.w));
        Glyph g;
        // The v coordinates divide by the final height, so they have to wait until the last row is
        // placed.
        g.uv = glm::vec4(static_cast<float>(p.x) / kAtlasWidth,
                         static_cast<float>(p.y) / static_cast<float>(height),
                         static_cast<float>(p.x + r.w) / kAtlasWidth,
                         static_cast<float>(p.y + r.h) / static_cast<float>(height));
        g.width = static_cast<float>(r.w);
        g.height = static_cast<float>(r.h);
        g.advance = static_cast<float>(r.advance);
        glyphs_[r.cp] = g;
    }
    texture_ = Texture::whiteWithAlpha("UI/Font/" + font.name(), kAtlasWidth, height, std::move(alpha));
    texture_->wrap = Texture::Wrap::Clamp;
    return true;
}

} // namespace engine
