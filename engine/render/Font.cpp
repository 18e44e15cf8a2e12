/*
 * Opens font faces at a pixel size and turns UTF-8 text into textures. get() is the way in: it
 * starts the TTF library, finds the file and shares one open face per name and size. Measuring and
 * rendering then use that face without checking the library again, so they depend on get() having
 * succeeded.
 */
#include "engine/render/Font.h"

#include "engine/core/Log.h"
#include "engine/core/TtfLibrary.h"
#include "engine/resources/Resources.h"

#include <map>

namespace engine {

namespace {
// Every Font holds an open face, so wherever one is used the library is loaded and started.
const TtfLibrary* loaded() {
    std::string unused;
    return TtfLibrary::get(unused);
}
} // namespace

Font::Font(std::string name, int size, void* handle) : name_(std::move(name)), size_(size), font_(handle) {}

Font::~Font() {
    const TtfLibrary* ttf = loaded();
    // Quitting the TTF library invalidates its faces, so a font that outlives it must skip the
    // close.
    if (font_ && ttf && ttf->WasInit() > 0) ttf->CloseFont(static_cast<TTF_Font*>(font_));
}

// The game's own fonts win over the system folder. An empty path means not found, and the
// error_code overload keeps a failed file check from throwing.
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
    // Weak pointers let a face close when its last user drops it; the next request finds the entry
    // expired and reopens the file. Failures are not stored, so a missing font is searched for and
    // logged on each call.
    static std::map<std::pair<std::string, int>, std::weak_ptr<Font>> cache;
    // Clamped before the key is built, so sizes 2 and 4 share one entry.
    pixelSize = std::clamp(pixelSize, 4, 512);
    auto key = std::make_pair(name, pixelSize);
    if (auto it = cache.find(key); it != cache.end())
        if (auto f = it->second.lock()) return f;
    std::string error;
    const TtfLibrary* ttf = TtfLibrary::started(error);
    if (!ttf) {
        Log::error("fonts: " + error);
        return nullptr;
    }
    auto file = find(name);
    if (file.empty()) {
        Log::error("font '" + name + "' not found (looked in Fonts/ and the DejaVu folder)");
        return nullptr;
    }
    TTF_Font* f = ttf->OpenFont(file.string().c_str(), pixelSize);
    if (!f) {
        Log::error("font '" + name + "': cannot open " + file.string() + ": " + ttf->GetError());
        return nullptr;
    }
    std::shared_ptr<Font> font(new Font(name, pixelSize, f));
    cache[key] = font;
    return font;
}

int Font::lineHeight() const {
    const TtfLibrary* ttf = loaded();
    return ttf->FontLineSkip(static_cast<TTF_Font*>(font_));
}
int Font::ascent() const {
    const TtfLibrary* ttf = loaded();
    return ttf->FontAscent(static_cast<TTF_Font*>(font_));
}

glm::ivec2 Font::measure(const std::string& utf8) const {
    const TtfLibrary* ttf = loaded();
    int w = 0, h = 0;
    // Empty text still reports the font's height, with zero width; {0, 0} means measuring failed.
    if (utf8.empty()) return {0, ttf->FontHeight(static_cast<TTF_Font*>(font_))};
    if (ttf->SizeUTF8(static_cast<TTF_Font*>(font_), utf8.c_str(), &w, &h) != 0) return {0, 0};
    return {w, h};
}

std::shared_ptr<Texture> Font::render(const std::string& utf8) const {
    if (utf8.empty()) return nullptr;
    const TtfLibrary* ttf = loaded();
    // Drawn in white, so the glyph shapes lie in the alpha channel.
    SDL_Surface* s =
        ttf->RenderUTF8_Blended(static_cast<TTF_Font*>(font_), utf8.c_str(), SDL_Color{255, 255, 255, 255});
    if (!s) {
        Log::warning("font '" + name_ + "': cannot draw text: " + ttf->GetError());
        return nullptr;
    }
    SDL_Surface* rgba = ttf->ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ABGR8888, 0); // bytes R,G,B,A
    // Freed before the conversion is checked, so a failed conversion leaks nothing.
    ttf->FreeSurface(s);
    if (!rgba) return nullptr;
    std::vector<std::uint8_t> px(static_cast<std::size_t>(rgba->w) * static_cast<std::size_t>(rgba->h) * 4u);
    ttf->LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y) {
        const auto* row =
            static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::ptrdiff_t>(y) * rgba->pitch;
        // Copied row by row because pitch may include padding: a 5-pixel row holds 20 bytes, but
        // the next one starts pitch bytes later.
        std::copy(row, row + rgba->w * 4, px.begin() + static_cast<std::ptrdiff_t>(y) * rgba->w * 4);
    }
    ttf->UnlockSurface(rgba);
    auto tex = std::make_shared<Texture>("text", rgba->w, rgba->h, std::move(px));
    // Clamping stops filtering at one edge from picking up texels of the opposite edge.
    tex->wrap = Texture::Wrap::Clamp;
    ttf->FreeSurface(rgba);
    return tex;
}

} // namespace engine
