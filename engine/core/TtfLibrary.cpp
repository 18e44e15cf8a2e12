/*
 * Fills the table of SDL_ttf functions on first request through SharedLibrary, and starts the
 * library on top of that when asked.
 */
#include "engine/core/TtfLibrary.h"

#include "engine/core/SharedLibrary.h"

namespace engine {

namespace {
void bindAll(SharedLibrary& l, TtfLibrary& t) {
    // The SDL_ names are looked up through the SDL_ttf handle as well, because dlsym also searches
    // the libraries a handle depends on. One missing name makes the whole table unavailable.
    l.bind("SDL_GetError", t.GetError);
    l.bind("SDL_ConvertSurfaceFormat", t.ConvertSurfaceFormat);
    l.bind("SDL_FreeSurface", t.FreeSurface);
    l.bind("SDL_LockSurface", t.LockSurface);
    l.bind("SDL_UnlockSurface", t.UnlockSurface);
    l.bind("TTF_Init", t.Init);
    l.bind("TTF_WasInit", t.WasInit);
    l.bind("TTF_OpenFont", t.OpenFont);
    l.bind("TTF_CloseFont", t.CloseFont);
    l.bind("TTF_SetFontKerning", t.SetFontKerning);
    l.bind("TTF_SetFontHinting", t.SetFontHinting);
    l.bind("TTF_FontHeight", t.FontHeight);
    l.bind("TTF_FontAscent", t.FontAscent);
    l.bind("TTF_FontLineSkip", t.FontLineSkip);
    l.bind("TTF_SizeUTF8", t.SizeUTF8);
    l.bind("TTF_RenderUTF8_Blended", t.RenderUTF8_Blended);
    l.bind("TTF_RenderGlyph32_Blended", t.RenderGlyph32_Blended);
    l.bind("TTF_GlyphMetrics32", t.GlyphMetrics32);
    l.bind("TTF_GlyphIsProvided32", t.GlyphIsProvided32);
}
} // namespace

const TtfLibrary* TtfLibrary::get(std::string& error) {
    return SharedLibrary::loadOnce<TtfLibrary>(
        "SDL2_ttf", {"libSDL2_ttf-2.0.so.0", "libSDL2_ttf-2.0.so", "libSDL2_ttf.so"}, &bindAll, error);
}

const TtfLibrary* TtfLibrary::started(std::string& error) {
    const TtfLibrary* ttf = get(error);
    if (!ttf) return nullptr;
    // WasInit gives the number of starts still in force, so Init runs only when there is none and
    // later calls reuse the first start.
    if (ttf->WasInit() <= 0 && ttf->Init() != 0) {
        error = std::string("SDL_ttf could not start: ") + ttf->GetError();
        return nullptr;
    }
    return ttf;
}

} // namespace engine
