#pragma once

namespace engine {

// The size of the drawing surface in pixels (the window, or the headless frame).
class Screen {
public:
    static int width() { return width_; }
    static int height() { return height_; }
    static void setSize(int w, int h) {
        width_ = w > 0 ? w : 1;
        height_ = h > 0 ? h : 1;
    }

private:
    static inline int width_ = 1280;
    static inline int height_ = 720;
};

} // namespace engine
