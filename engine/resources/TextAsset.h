#pragma once

#include <string>

namespace engine {

// A text resource (CSV tables, JSON layouts, curve data).
struct TextAsset {
    std::string path; // the file it was read from
    std::string text;
};

} // namespace engine
