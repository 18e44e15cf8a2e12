#pragma once

#include <glm/glm.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// Immediate-mode labels for components' onGUI hooks (debug overlays, the log overlay).
// A label asked for during a frame is drawn once, over the scene and the UI, in that
// frame's GUI phase; nothing is drawn headless.
class Gui {
public:
    struct Label {
        glm::vec4 rect; // pixels: x, y from the top left of the window, width, height
        std::string text;
        glm::vec4 color;
        int fontSize;
    };

    // Text in the rectangle, top-left aligned, wrapped at the rectangle's width and
    // clipped to its height.
    static void label(glm::vec4 rect, const std::string& text, glm::vec4 color = glm::vec4(1.f),
                      int fontSize = 14);

    // This frame's labels (the renderer draws and clears them).
    static const std::vector<Label>& labels();
    static void clear();

private:
    static std::vector<Label>& queue();
    static inline std::int64_t frame_ = -1;
};

} // namespace engine
