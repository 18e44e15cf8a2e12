#pragma once

#include "engine/render/Texture.h"

#include <glm/glm.hpp>

#include <filesystem>
#include <memory>
#include <string>

namespace engine {

// A TrueType font at one pixel size (SDL2_ttf). Fonts are found by name: first
// "<resources>/Fonts/<name>.ttf", then the system's DejaVu folder
// (/usr/share/fonts/truetype/dejavu/<name>.ttf). Works without a window.
class Font {
public:
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // The font `name` ("DejaVuSans", "DejaVuSans-Bold") at `pixelSize`, shared per name and
    // size; nullptr with a logged message when no such font file can be opened.
    static std::shared_ptr<Font> get(const std::string& name, int pixelSize);
    static std::filesystem::path find(const std::string& name);
    static constexpr const char* kDefaultFont = "DejaVuSans";

    const std::string& name() const { return name_; }
    int pixelSize() const { return size_; }
    int lineHeight() const;
    int ascent() const;
    // Width and height in pixels of one line of UTF-8 text.
    glm::ivec2 measure(const std::string& utf8) const;
    // The line drawn white on transparent (RGBA, straight alpha); colour it when drawing.
    // nullptr for empty text.
    std::shared_ptr<Texture> render(const std::string& utf8) const;

private:
    Font(std::string name, int size, void* handle);
    std::string name_;
    int size_;
    void* font_; // TTF_Font
};

} // namespace engine
