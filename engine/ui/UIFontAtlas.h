#pragma once

#include <glm/glm.hpp>

#include <map>
#include <memory>

namespace engine {

class Texture;
class UIFont;

// The glyphs of a caption font rasterised once at the font's base size into one texture
// (white on transparent; labels colour them). Built with SDL2_ttf at first use, for
// printable ASCII and Latin-1; other characters draw as '?'.
class UIFontAtlas {
public:
    struct Glyph {
        glm::vec4 uv{0.f};  // u0, v0 (top), u1, v1 (bottom)
        float width = 0.f;  // at the base size
        float height = 0.f; // the line height at the base size
        float advance = 0.f;
    };

    // The atlas of a font, built at first use; nullptr when the face cannot be opened.
    static UIFontAtlas* get(UIFont& font);

    const Glyph* glyph(char32_t codePoint) const;
    const std::shared_ptr<Texture>& texture() const { return texture_; }
    std::size_t glyphCount() const { return glyphs_.size(); }

private:
    bool build(UIFont& font);

    std::map<char32_t, Glyph> glyphs_;
    std::shared_ptr<Texture> texture_;
};

} // namespace engine
