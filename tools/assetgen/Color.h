#pragma once

#include <string>

// Straight (non-premultiplied) RGBA colour with components in [0, 1].
struct Color {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 1.0f;

    // "#rrggbb" or "#rrggbbaa"; returns false on anything else.
    static bool parseHex(const std::string& text, Color& out);

    Color scaled(float brightness) const;
    Color withAlpha(float alpha) const;
    static Color mix(const Color& x, const Color& y, float t);
};
