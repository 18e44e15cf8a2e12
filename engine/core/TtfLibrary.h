#pragma once

#include <SDL_ttf.h>

#include <string>

namespace engine {

// SDL2_ttf (and FreeType, HarfBuzz and the rest it brings), loaded at run time when text is
// really rasterised or measured from a face (SharedLibrary); a headless run never maps it.
// Its error text and the surfaces it renders into are SDL2's, bound through it.
struct TtfLibrary {
    decltype(&::SDL_GetError) GetError = nullptr;
    decltype(&::SDL_ConvertSurfaceFormat) ConvertSurfaceFormat = nullptr;
    decltype(&::SDL_FreeSurface) FreeSurface = nullptr;
    decltype(&::SDL_LockSurface) LockSurface = nullptr;
    decltype(&::SDL_UnlockSurface) UnlockSurface = nullptr;
    decltype(&::TTF_Init) Init = nullptr;
    decltype(&::TTF_WasInit) WasInit = nullptr;
    decltype(&::TTF_OpenFont) OpenFont = nullptr;
    decltype(&::TTF_CloseFont) CloseFont = nullptr;
    decltype(&::TTF_SetFontKerning) SetFontKerning = nullptr;
    decltype(&::TTF_SetFontHinting) SetFontHinting = nullptr;
    decltype(&::TTF_FontHeight) FontHeight = nullptr;
    decltype(&::TTF_FontAscent) FontAscent = nullptr;
    decltype(&::TTF_FontLineSkip) FontLineSkip = nullptr;
    decltype(&::TTF_SizeUTF8) SizeUTF8 = nullptr;
    decltype(&::TTF_RenderUTF8_Blended) RenderUTF8_Blended = nullptr;
    decltype(&::TTF_RenderGlyph32_Blended) RenderGlyph32_Blended = nullptr;
    decltype(&::TTF_GlyphMetrics32) GlyphMetrics32 = nullptr;
    decltype(&::TTF_GlyphIsProvided32) GlyphIsProvided32 = nullptr;

    // The library, loaded once and kept for the rest of the run; nullptr with the reason in
    // `error` when it is not installed or lacks a function.
    static const TtfLibrary* get(std::string& error);
    // The library loaded and started (TTF_Init, once); nullptr with the reason in `error`.
    static const TtfLibrary* started(std::string& error);
};

} // namespace engine
