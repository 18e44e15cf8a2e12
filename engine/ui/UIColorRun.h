#pragma once

#include <glm/glm.hpp>

#include <string>

namespace engine {

// A stretch of label text in one colour: the label's own colour, or the colour of the
// innermost "[rrggbb]" tag around it.
struct UIColorRun {
    std::string text;
    bool hasColor = false;
    glm::vec4 color{1.f};

    bool operator==(const UIColorRun&) const = default;
};

} // namespace engine
