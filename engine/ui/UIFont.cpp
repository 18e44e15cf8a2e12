/*
 * Supplies caption text metrics from an opened TrueType face, or from fixed proportions while no
 * face is open. Fonts come from one shared table by name, and in a windowed run the metric calls
 * first try to open the face, at most once per font. Real metrics are taken at the base size and
 * scaled to the requested one, so results can change when the face opens; metricsVersion reports
 * that to callers that cache layouts.
 */
#include "engine/ui/UIFont.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/TtfLibrary.h"
#include "engine/resources/Resources.h"

#include <map>

namespace engine {

namespace {
// Proportions of the caption face, used while the face itself is not open.
constexpr float kApproxAdvance = 0.62f;
constexpr float kApproxSpace = 0.35f;
constexpr float kApproxLineHeight = 1.17f;
constexpr float kApproxAscent = 0.93f;

// Counts characters by skipping continuation bytes, whose top two bits are 10, so the two bytes of
// "é" count as one. Spaces are reported apart because they have their own width.
std::size_t codePoints(std::string_view s, std::size_t& spaces) {
    std::size_t n = 0;
    spaces = 0;
    for (unsigned char c : s) {
        if ((c & 0xC0) != 0x80) ++n;
        if (c == ' ') ++spaces;
    }
    return n;
}
} // namespace

UIFont& UIFont::get(const std::string& name) {
    // Faces stay open for the whole run.
    static auto& fonts = *new std::map<std::string, std::unique_ptr<UIFont>>();
    // The map holds pointers, so a returned reference stays valid as more names are added. An
    // empty name shares the default font's entry.
    auto& slot = fonts[name.empty() ? std::string(kDefaultName) : name];
    if (!slot) slot.reset(new UIFont(name.empty() ? std::string(kDefaultName) : name));
    return *slot;
}

UIFont::~UIFont() {
    if (face_ && ttf_->WasInit()) ttf_->CloseFont(face_);
}

std::optional<std::filesystem::path> UIFont::locate(const std::string& name) {
    if (auto p = Resources::current().resolve("Fonts/" + name, {".ttf", ".otf"})) return p;
    if (name.find('/') != std::string::npos || name.find("..") != std::string::npos) return std::nullopt;
    for (const char* dir :
         {"/usr/share/fonts/truetype/dejavu/", "/usr/share/fonts/TTF/", "/usr/share/fonts/dejavu/"}) {
        std::filesystem::path p = std::filesystem::path(dir) / (name + ".ttf");
        std::error_code ec;
        if (std::filesystem::is_regular_file(p, ec)) return p;
    }
    return std::nullopt;
}

bool UIFont::loadTrueType() {
    if (face_) return true;
    if (tried_) return false;
    // Set before the attempt, so a font that fails is neither searched for nor logged again on
    // later calls.
    tried_ = true;
    auto file = locate(name_);
    if (!file) {
        Log::error("font '" + name_ + "': no file Fonts/" + name_ +
                   ".ttf in the resources nor in the system fonts");
        return false;
    }
    std::string error;
    const TtfLibrary* ttf = TtfLibrary::started(error);
    if (!ttf) {
        Log::error("font '" + name_ + "': " + error);
        return false;
    }
    face_ = ttf->OpenFont(file->string().c_str(), kBaseSize);
    if (!face_) {
        Log::error("font '" + name_ + "': cannot read " + file->string() + ": " + ttf->GetError());
        return false;
    }
    // Stored only once the face is open, so a non-null face_ implies a non-null ttf_.
    ttf_ = ttf;
    // Without kerning a line's width is the sum of its glyph advances, as it is drawn.
    ttf_->SetFontKerning(face_, 0);
    ttf_->SetFontHinting(face_, TTF_HINTING_LIGHT);
    return true;
}

void UIFont::autoLoad() {
    if (face_ || tried_) return;
    // In a headless run tried_ stays false, so an explicit loadTrueType can still open the face
    // later.
    if (Engine::exists() && !Engine::instance().headless()) loadTrueType();
}

float UIFont::measure(std::string_view utf8, int fontSize) {
    autoLoad();
    if (utf8.empty() || fontSize <= 0) return 0.f;
    float scale = static_cast<float>(fontSize) / static_cast<float>(kBaseSize);
    if (face_) {
        int w = 0, h = 0;
        // SizeUTF8 needs a terminated string, which a view does not guarantee. When it fails, the
        // estimate below is used.
        std::string s(utf8);
        if (ttf_->SizeUTF8(face_, s.c_str(), &w, &h) == 0) return static_cast<float>(w) * scale;
    }
    std::size_t spaces = 0;
    std::size_t n = codePoints(utf8, spaces);
    // For "Hi you" at size 20 this gives (5 * 0.62 + 1 * 0.35) * 20 = 69 virtual pixels.
    return (static_cast<float>(n - spaces) * kApproxAdvance + static_cast<float>(spaces) * kApproxSpace) *
           static_cast<float>(fontSize);
}

float UIFont::lineHeight(int fontSize) {
    autoLoad();
    if (face_) return static_cast<float>(ttf_->FontHeight(face_)) * fontSize / static_cast<float>(kBaseSize);
    return kApproxLineHeight * static_cast<float>(fontSize);
}

float UIFont::ascent(int fontSize) {
    autoLoad();
    if (face_) return static_cast<float>(ttf_->FontAscent(face_)) * fontSize / static_cast<float>(kBaseSize);
    return kApproxAscent * static_cast<float>(fontSize);
}

std::u32string UIFont::decodeUtf8(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        // The number of continuation bytes the lead byte announces, or -1 for a byte that cannot
        // start a character. Such a byte, or a sequence cut off by the end of the text, becomes
        // '?' and decoding resumes at the very next byte.
        int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
        if (extra < 0 || i + static_cast<std::size_t>(extra) >= s.size() + (extra == 0 ? 1 : 0)) {
            out.push_back(U'?');
            ++i;
            continue;
        }
        char32_t cp = extra == 0 ? c : extra == 1 ? (c & 0x1F) : extra == 2 ? (c & 0x0F) : (c & 0x07);
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            unsigned char cc = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
            if ((cc & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            // Each continuation byte adds six bits: E2 82 AC grows from 0x2 to 0x82 to 0x20AC, the
            // euro sign.
            cp = (cp << 6) | (cc & 0x3F);
        }
        if (!ok) {
            out.push_back(U'?');
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

} // namespace engine
