#include "engine/render/Font.h"

#include "engine/core/Log.h"
#include "engine/resources/Resources.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <map>

namespace engine {

namespace {
bool ensureTtf() {
    if (TTF_WasInit() > 0) return true;
    if (TTF_Init() != 0) {
        Log::error(std::string("fonts: SDL_ttf could not start: ") + TTF_GetError());
        return false;
    }
    return true;
}
} // namespace

Font::Font(std::string name, int size, void* handle) : name_(std::move(name)), size_(size), font_(handle) {}

Font::~Font() {
    if (font_ && TTF_WasInit() > 0) TTF_CloseFont(static_cast<TTF_Font*>(font_));
}

std::filesystem::path Font::find(const std::string& name) {
    std::error_code ec;
    if (Resources::hasCurrent()) {
        auto p = Resources::current().resolve("Fonts/" + name, {".ttf", ".otf"});
        if (p) return *p;
    }
    std::filesystem::path sys = std::filesystem::path("/usr/share/fonts/truetype/dejavu") / (name + ".ttf");
    if (std::filesystem::is_regular_file(sys, ec)) return sys;
    return {};
}

std::shared_ptr<Font> Font::get(const std::string& name, int pixelSize) {
    static std::map<std::pair<std::string, int>, std::weak_ptr<Font>> cache;
    pixelSize = std::clamp(pixelSize, 4, 512);
    auto key = std::make_pair(name, pixelSize);
    if (auto it = cache.find(key); it != cache.end())
        if (auto f = it->second.lock()) return f;
    if (!ensureTtf()) return nullptr;
    auto file = find(name);
    if (file.empty()) {
        Log::error("font '" + name + "' not found (looked in Fonts/ and the DejaVu folder)");
        return nullptr;
    }
    TTF_Font* f = TTF_OpenFont(file.string().c_str(), pixelSize);
    if (!f) {
        Log::error("font '" + name + "': cannot open " + file.string() + ": " + TTF_GetError());
        return nullptr;
    }
    std::shared_ptr<Font> font(new Font(name, pixelSize, f));
    cache[key] = font;
    return font;
}

int Font::lineHeight() const {
    return TTF_FontLineSkip(static_cast<TTF_Font*>(font_));
}
int Font::ascent() const {
    return TTF_FontAscent(static_cast<TTF_Font*>(font_));
}

glm::ivec2 Font::measure(const std::string& utf8) const {
    int w = 0, h = 0;
    if (utf8.empty()) return {0, TTF_FontHeight(static_cast<TTF_Font*>(font_))};
    if (TTF_SizeUTF8(static_cast<TTF_Font*>(font_), utf8.c_str(), &w, &h) != 0) return {0, 0};
    return {w, h};
}

std::shared_ptr<Texture> Font::render(const std::string& utf8) const {
    if (utf8.empty()) return nullptr;
    SDL_Surface* s =
        TTF_RenderUTF8_Blended(static_cast<TTF_Font*>(font_), utf8.c_str(), SDL_Color{255, 255, 255, 255});
    if (!s) {
        Log::warning("font '" + name_ + "': cannot draw text: " + TTF_GetError());
        return nullptr;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ABGR8888, 0); // bytes R,G,B,A
    SDL_FreeSurface(s);
    if (!rgba) return nullptr;
    std::vector<std::uint8_t> px(static_cast<std::size_t>(rgba->w) * static_cast<std::size_t>(rgba->h) * 4u);
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y) {
        const auto* row =
            static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::ptrdiff_t>(y) * rgba->pitch;
        std::copy(row, row + rgba->w * 4, px.begin() + static_cast<std::ptrdiff_t>(y) * rgba->w * 4);
    }
    SDL_UnlockSurface(rgba);
    auto tex = std::make_shared<Texture>("text", rgba->w, rgba->h, std::move(px));
    tex->wrap = Texture::Wrap::Clamp;
    SDL_FreeSurface(rgba);
    return tex;
}

} // namespace engine
