/*
 * Renders text to canvases through SDL_ttf, with an optional outline. Glyphs are drawn in white
 * and only their alpha is kept, so the wanted colours are applied while copying to a canvas. Fonts
 * are opened on first use and cached until the renderer is destroyed.
 */
#include "TextRenderer.h"

#include "AssetError.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <algorithm>

namespace {
// Reads an SDL surface (any format) into a canvas, tinting its coverage with `fill`.
Canvas surfaceToCanvas(SDL_Surface* surface, const Color& fill) {
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ABGR8888, 0);
    if (rgba == nullptr)
        throw AssetError(std::string("SDL cannot convert a text surface: ") + SDL_GetError());
    Canvas out(rgba->w, rgba->h);
    SDL_LockSurface(rgba);
    const auto* base = static_cast<const std::uint8_t*>(rgba->pixels);
    for (int y = 0; y < rgba->h; ++y) {
        // Rows are stepped by pitch because SDL may pad them beyond four bytes per pixel.
        const std::uint8_t* row = base + static_cast<std::ptrdiff_t>(y) * rgba->pitch;
        for (int x = 0; x < rgba->w; ++x) {
            const float a = static_cast<float>(row[x * 4 + 3]) / 255.0f;
            if (a > 0.0f) out.set(x, y, fill.withAlpha(fill.a * a));
        }
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return out;
}
} // namespace

TextRenderer::TextRenderer(std::string fontPath) : fontPath_(std::move(fontPath)) {
    if (TTF_Init() != 0) throw AssetError(std::string("SDL2_ttf cannot start: ") + TTF_GetError());
    font(32, 0); // fail early and clearly when the font file is missing
}

// Fonts must be closed before TTF_Quit shuts the library down.
TextRenderer::~TextRenderer() {
    for (auto& entry : fonts_)
        TTF_CloseFont(entry.second);
    TTF_Quit();
}

// The outline is a setting of the font object itself, so each size and outline pair has its own.
// The cache changes here even though the method is const; render() calls it with the mutex held.
_TTF_Font* TextRenderer::font(int pixelSize, int outline) const {
    const auto key = std::make_pair(pixelSize, outline);
    const auto it = fonts_.find(key);
    if (it != fonts_.end()) return it->second;
    TTF_Font* f = TTF_OpenFont(fontPath_.c_str(), pixelSize);
    if (f == nullptr) throw AssetError("cannot open font \"" + fontPath_ + "\": " + TTF_GetError());
    TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
    if (outline > 0) TTF_SetFontOutline(f, outline);
    fonts_[key] = f;
    return f;
}

Canvas TextRenderer::render(const std::string& text, int pixelSize, const Color& fill, int outlineWidth,
                            const Color& outline) const {
    if (text.empty()) return Canvas(1, 1);
    const std::lock_guard<std::mutex> lock(mutex_);
    const SDL_Color white{255, 255, 255, 255};
    SDL_Surface* inner = TTF_RenderUTF8_Blended(font(pixelSize, 0), text.c_str(), white);
    if (inner == nullptr) throw AssetError("cannot render text \"" + text + "\": " + TTF_GetError());
    Canvas innerCanvas = surfaceToCanvas(inner, fill);
    SDL_FreeSurface(inner);
    if (outlineWidth <= 0) return innerCanvas;

    SDL_Surface* outer = TTF_RenderUTF8_Blended(font(pixelSize, outlineWidth), text.c_str(), white);
    if (outer == nullptr) throw AssetError("cannot render text \"" + text + "\": " + TTF_GetError());
    Canvas result = surfaceToCanvas(outer, outline);
    SDL_FreeSurface(outer);
    // The outlined text extends outlineWidth further on each side, so this offset centres the fill
    // inside it.
    result.draw(innerCanvas, outlineWidth, outlineWidth);
    return result;
}
