#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace engine {

class Input;
struct SdlLibrary;

// The game's window (SDL2, loaded when the first window opens) with its OpenGL context: OpenGL 3.3 core, or
// OpenGL ES 3.0 where that is what the platform offers. Resizable, vsync on, F11 toggles full screen, F12
// saves a screenshot ("screenshot-YYYYMMDD-HHMMSS.png" in the current folder).
//
// pollEvents() turns SDL's events into engine Input: keys, mouse buttons (0 left,
// 1 right, 2 middle) and motion, touches, with pointer y flipped to a bottom-left origin
// in drawable pixels. Gamepads (SDL_GameController) press keys: d-pad and left stick
// left/right -> Left/Right, d-pad up/down -> Up/Down, A -> J, X -> K, B -> L,
// Start and Back -> Escape (the back key). The window keeps engine::Screen's size.
// The environment variable FENCING_GL=es asks for an OpenGL ES 3.0 context first.
class Window {
public:
    static constexpr int kDefaultWidth = 1280;
    static constexpr int kDefaultHeight = 720;

    explicit Window(int width = kDefaultWidth, int height = kDefaultHeight, bool fullscreen = false,
                    const std::string& title = "Fencing");
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // False when the window or its GL context could not be made; error() says why.
    bool isOpen() const { return window_ != nullptr && context_ != nullptr; }
    const std::string& error() const { return error_; }
    bool isGLES() const { return gles_; }
    // The address of a GL function of this window's context (nullptr when it has none or
    // the window is not open): what the renderer binds its GL calls through.
    void* glProcAddress(const char* name) const;

    // Feeds this frame's events into input. False once the user asked to quit.
    bool pollEvents(Input& input);
    void swap();
    void makeCurrent();

    // Drawable size in pixels.
    int width() const { return width_; }
    int height() const { return height_; }
    bool fullscreen() const { return fullscreen_; }
    void setFullscreen(bool on);
    void setVSync(bool on);
    void setTitle(const std::string& title);
    // Shows the image (a PNG, RGBA) as the window's icon in the task bar and title bar.
    // False, with a logged message naming the file, when it cannot be read.
    bool setIcon(const std::filesystem::path& image);

    // Called with true when the app goes to the background, false when it returns.
    std::function<void(bool)> onApplicationPause;

private:
    void updateSize();
    int fingerSlot(long long fingerId, bool release);
    void screenshotNow();

    const SdlLibrary* sdl_ = nullptr; // set once SDL2 is loaded and its video has started
    void* window_ = nullptr;          // SDL_Window
    void* context_ = nullptr;         // SDL_GLContext
    bool gles_ = false;
    bool fullscreen_ = false;
    int width_ = 0, height_ = 0;
    float pointerScaleX_ = 1.f, pointerScaleY_ = 1.f;
    std::string error_;
    std::map<int, void*> pads_; // joystick instance id -> SDL_GameController
    std::map<long long, int> fingers_;
    int stickDir_ = 0; // -1 left, 0, 1 right (left stick as keys)
    bool quit_ = false;
};

} // namespace engine
