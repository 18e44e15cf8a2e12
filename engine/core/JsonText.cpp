#include "engine/core/JsonText.h"

#include <algorithm>

namespace engine {

namespace {
// The characters depth() stops at outside strings, and inside them.
struct Stops {
    bool outside[256] = {};
    bool inside[256] = {};
    constexpr Stops() {
        for (unsigned char c : {'"', '[', '{', ']', '}'})
            outside[c] = true;
        inside[static_cast<unsigned char>('"')] = inside[static_cast<unsigned char>('\\')] = true;
    }
};
constexpr Stops kStops;
} // namespace

// Skips from one character that matters to the next: the scene, template and atlas files
// a start and a fight read are mostly names and numbers.
int JsonText::depth(std::string_view text) {
    int current = 0;
    int deepest = 0;
    bool inString = false;
    const std::size_t n = text.size();
    for (std::size_t i = 0; i < n; ++i) {
        const bool* stops = inString ? kStops.inside : kStops.outside;
        while (i < n && !stops[static_cast<unsigned char>(text[i])])
            ++i;
        if (i == n) break;
        const char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else
                inString = false;
            continue;
        }
        switch (c) {
        case '"':
            inString = true;
            break;
        case '[':
        case '{':
            deepest = std::max(deepest, ++current);
            break;
        default: // ']' or '}'
            if (current > 0) --current;
            break;
        }
    }
    return deepest;
}

nlohmann::json JsonText::parse(std::string_view text, std::string& error) {
    const int d = depth(text);
    if (d > kMaxDepth) {
        error = "nested " + std::to_string(d) + " levels deep, more than the " + std::to_string(kMaxDepth) +
                " allowed";
        return nlohmann::json(nlohmann::json::value_t::discarded);
    }
    try {
        return nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        error = e.what();
    }
    return nlohmann::json(nlohmann::json::value_t::discarded);
}

} // namespace engine
