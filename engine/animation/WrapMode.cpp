/*
 * Converts wrap modes to and from text. Each name that wrapModeName returns is read back by
 * wrapModeFromName as the same mode.
 */
#include "engine/animation/WrapMode.h"

#include <algorithm>
#include <cctype>

namespace engine {

bool wrapModeFromName(const std::string& name, WrapMode& out) {
    std::string n = name;
    // The lambda takes unsigned char because std::tolower is undefined for negative values other
    // than EOF.
    std::transform(n.begin(), n.end(), n.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (n == "default")
        out = WrapMode::Default;
    else if (n == "once")
        out = WrapMode::Once;
    else if (n == "loop")
        out = WrapMode::Loop;
    else if (n == "clamp" || n == "clampforever")
        out = WrapMode::ClampForever;
    else if (n == "pingpong")
        out = WrapMode::PingPong;
    else
        return false;
    return true;
}

const char* wrapModeName(WrapMode mode) {
    switch (mode) {
    case WrapMode::Default:
        return "default";
    case WrapMode::Once:
        return "once";
    case WrapMode::Loop:
        return "loop";
    case WrapMode::ClampForever:
        return "clamp";
    case WrapMode::PingPong:
        return "pingpong";
    }
    // Reached only for a value outside the enumerators, such as a bad cast.
    return "default";
}

} // namespace engine
