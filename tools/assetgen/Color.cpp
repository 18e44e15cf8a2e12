/*
 * Parses hex colours and derives new colours from existing ones without changing them. Parsing
 * reports failure through its result, leaving the error message to the caller.
 */
#include "Color.h"

#include <algorithm>
#include <cctype>

namespace {
// Returns -1 for a character that is not a hex digit.
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lower >= 'a' && lower <= 'f') return lower - 'a' + 10;
    return -1;
}
} // namespace

bool Color::parseHex(const std::string& text, Color& out) {
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return false;
    // Alpha starts opaque because the seven-character form has no fourth pair.
    float parts[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    const std::size_t count = (text.size() - 1) / 2;
    for (std::size_t i = 0; i < count; ++i) {
        const int hi = hexDigit(text[1 + 2 * i]);
        const int lo = hexDigit(text[2 + 2 * i]);
        if (hi < 0 || lo < 0) return false;
        parts[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    // Reached only when every digit was valid, so a failed parse leaves the caller's colour
    // untouched.
    out = Color{parts[0], parts[1], parts[2], parts[3]};
    return true;
}

Color Color::scaled(float brightness) const {
    auto f = [brightness](float v) { return std::clamp(v * brightness, 0.0f, 1.0f); };
    return Color{f(r), f(g), f(b), a};
}

Color Color::withAlpha(float alpha) const {
    return Color{r, g, b, std::clamp(alpha, 0.0f, 1.0f)};
}

// t is not clamped; 0 gives x and 1 gives y.
Color Color::mix(const Color& x, const Color& y, float t) {
    return Color{x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
}
