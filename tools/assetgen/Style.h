#pragma once

#include "Palette.h"

#include <nlohmann/json.hpp>
#include <string>

// The look shared by every generated image: palette, caption font, the button
// family and the caption family (style.json).
struct Style {
    Palette palette;
    std::string fontPath;
    nlohmann::json buttonFamily;
    nlohmann::json captionFamily;

    static Style load(const std::string& path);
};
