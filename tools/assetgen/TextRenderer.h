#pragma once

#include "Canvas.h"

#include <map>
#include <mutex>
#include <string>

struct _TTF_Font;

// Renders captions with SDL2_ttf into canvases. One font file serves every
// size; fonts are opened lazily and kept for the whole run. SDL2_ttf is not
// thread-safe, so every call into it is serialised.
class TextRenderer {
public:
    // Throws AssetError when SDL2_ttf cannot start or the font cannot be opened.
    explicit TextRenderer(std::string fontPath);
    ~TextRenderer();
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;

    // The text in `fill`, with an outline of `outlineWidth` pixels when it is > 0.
    // The canvas is exactly the rendered text's size.
    Canvas render(const std::string& text, int pixelSize, const Color& fill, int outlineWidth = 0,
                  const Color& outline = Color{}) const;

private:
    _TTF_Font* font(int pixelSize, int outline) const;

    std::string fontPath_;
    mutable std::map<std::pair<int, int>, _TTF_Font*> fonts_;
    mutable std::mutex mutex_;
};
