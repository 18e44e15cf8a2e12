/*
 * Parses a JSON table of colour strings into a map, then turns colour references into finished
 * colours. The constructor checks each entry while filling the map, so a malformed one throws
 * before anything is resolved. resolve cuts the modifiers off the end of a reference, looks up
 * what is left and applies them to the result. A variable sends its value through resolve a second
 * time.
 */
#include "Palette.h"

#include "AssetError.h"

#include <cstdlib>

Palette::Palette(const nlohmann::json& colours, const std::string& where) {
    if (!colours.is_object())
        throw AssetError(where + ": \"colours\" must be an object of name -> \"#rrggbb\"");
    for (const auto& [name, value] : colours.items()) {
        Color c;
        if (!value.is_string() || !Color::parseHex(value.get<std::string>(), c)) {
            throw AssetError(where + ": colour \"" + name + "\" is not \"#rrggbb\" or \"#rrggbbaa\"");
        }
        colours_[name] = c;
    }
}

namespace {
// The number must reach the end of the text: "0.5" passes, while "0.5x" and "" fail.
bool parseNumber(const std::string& text, float& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    out = std::strtof(text.c_str(), &end);
    return end != nullptr && *end == '\0';
}
} // namespace

Color Palette::resolve(const std::string& reference, const std::string& where, const Vars& vars) const {
    std::string base = reference;
    float brightness = 1.0f;
    // A negative value stands for "no alpha given"; otherwise the factor multiplies the colour's
    // own alpha rather than replacing it.
    float alpha = -1.0f;
    // Alpha is cut off first, so it has to come last: "navy~1.2/0.7" splits into "navy~1.2" and
    // 0.7, whereas "navy/0.7~1.2" throws because "0.7~1.2" is not a number.
    const std::size_t slash = base.find('/');
    if (slash != std::string::npos) {
        if (!parseNumber(base.substr(slash + 1), alpha)) {
            throw AssetError(where + ": bad alpha in colour \"" + reference + "\"");
        }
        base = base.substr(0, slash);
    }
    const std::size_t tilde = base.find('~');
    if (tilde != std::string::npos) {
        if (!parseNumber(base.substr(tilde + 1), brightness)) {
            throw AssetError(where + ": bad brightness in colour \"" + reference + "\"");
        }
        base = base.substr(0, tilde);
    }
    if (!base.empty() && base[0] == '$') {
        const auto it = vars.find(base.substr(1));
        if (it == vars.end()) throw AssetError(where + ": colour variable \"" + base + "\" is not set");
        // The empty variable map ends the recursion after one level, since a value that is itself
        // a "$" reference throws. Modifiers inside the value are applied before the outer ones.
        Color c = resolve(it->second, where, {});
        c = c.scaled(brightness);
        if (alpha >= 0.0f) c = c.withAlpha(c.a * alpha);
        return c;
    }
    Color c;
    if (!base.empty() && base[0] == '#') {
        if (!Color::parseHex(base, c)) throw AssetError(where + ": bad colour \"" + reference + "\"");
    } else {
        const auto it = colours_.find(base);
        if (it == colours_.end()) throw AssetError(where + ": unknown palette colour \"" + base + "\"");
        c = it->second;
    }
    c = c.scaled(brightness);
    if (alpha >= 0.0f) c = c.withAlpha(c.a * alpha);
    return c;
}
