/*
 * Opens an SDL window with an OpenGL or OpenGL ES context and turns SDL events into the engine's
 * input. The constructor tries several context setups and leaves its reason in error_ if none
 * works; most other methods then do nothing. updateSize() keeps the drawable size and pointer
 * scale that pollEvents() uses to convert positions to pixels with y pointing up. Call
 * pollEvents() regularly: besides feeding input it handles resizing, gamepads coming and going,
 * pausing and the quit request.
 */
#include "engine/render/Window.h"

#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/SdlLibrary.h"
#include "engine/input/Input.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture.h"

#include <SDL.h>

#include <cstdlib>
#include <ctime>
#include <vector>

namespace engine {

namespace {

// The range cases rely on Key listing its letters, digits and function keys consecutively, as SDL
// does: SDLK_c is 2 past SDLK_a, so it becomes Key::A + 2. Keys not listed give Unknown, which
// pollEvents() drops.
Key mapKey(SDL_Keycode k) {
    if (k >= SDLK_a && k <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9) return static_cast<Key>(static_cast<int>(Key::Num0) + (k - SDLK_0));
    if (k >= SDLK_F1 && k <= SDLK_F12) return static_cast<Key>(static_cast<int>(Key::F1) + (k - SDLK_F1));
    switch (k) {
    case SDLK_LEFT:
        return Key::Left;
    case SDLK_RIGHT:
        return Key::Right;
    case SDLK_UP:
        return Key::Up;
    case SDLK_DOWN:
        return Key::Down;
    case SDLK_SPACE:
        return Key::Space;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return Key::Return;
    case SDLK_ESCAPE:
    // Android's back button acts as Escape.
    case SDLK_AC_BACK:
        return Key::Escape;
    case SDLK_BACKSPACE:
        return Key::Backspace;
    case SDLK_TAB:
        return Key::Tab;
    case SDLK_LSHIFT:
        return Key::LeftShift;
    case SDLK_RSHIFT:
        return Key::RightShift;
    case SDLK_LCTRL:
        return Key::LeftControl;
    case SDLK_RCTRL:
        return Key::RightControl;
    default:
        return Key::Unknown;
    }
}

// The direction pad, Start and Back report the same keys as the keyboard, so code that handles
// arrows and Escape serves a gamepad too.
Key mapPadButton(Uint8 b) {
    switch (b) {
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
        return Key::Left;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
        return Key::Right;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
        return Key::Up;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
        return Key::Down;
    case SDL_CONTROLLER_BUTTON_A:
        return Key::PadA;
    case SDL_CONTROLLER_BUTTON_X:
        return Key::PadX;
    case SDL_CONTROLLER_BUTTON_B:
        return Key::PadB;
    case SDL_CONTROLLER_BUTTON_Y:
        return Key::PadY;
    case SDL_CONTROLLER_BUTTON_START:
    case SDL_CONTROLLER_BUTTON_BACK:
        return Key::Escape;
    default:
        return Key::Unknown;
    }
}

int mapMouseButton(Uint8 b) {
    switch (b) {
    case SDL_BUTTON_LEFT:
        return 0;
    case SDL_BUTTON_RIGHT:
        return 1;
    case SDL_BUTTON_MIDDLE:
        return 2;
    default:
        // Other buttons give -1, which pollEvents() ignores.
        return -1;
    }
}

// Used for both starting and quitting, so the destructor gives back exactly what the constructor
// took.
constexpr Uint32 kSubsystems = SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS;

} // namespace

Window::Window(int width, int height, bool fullscreen, const std::string& title) : fullscreen_(fullscreen) {
    sdl_ = SdlLibrary::get(error_);
    if (!sdl_) {
        Log::error("window: " + error_);
        return;
    }
    if (sdl_->InitSubSystem(kSubsystems) != 0) {
        error_ = std::string("SDL video could not start: ") + sdl_->GetError();
        // A null sdl_ also makes the destructor return at once, so subsystems that failed to start
        // are not quit.
        sdl_ = nullptr; // nothing to close
        Log::error("window: " + error_);
        return;
    }
    if (width <= 0) width = kDefaultWidth;
    if (height <= 0) height = kDefaultHeight;
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;

    struct Attempt {
        int profile, major, minor;
        bool gles;
        int depth = 24; // a window without depth is drawn into through an off-screen frame
    };
    // Tried in order until one works: desktop core 3.3, then ES 3.0, each with depth, then the
    // same two without.
    std::vector<Attempt> attempts = {{SDL_GL_CONTEXT_PROFILE_CORE, 3, 3, false},
                                     {SDL_GL_CONTEXT_PROFILE_ES, 3, 0, true},
                                     {SDL_GL_CONTEXT_PROFILE_CORE, 3, 3, false, 0},
                                     {SDL_GL_CONTEXT_PROFILE_ES, 3, 0, true, 0}};
    // FENCING_GL=es asks for OpenGL ES first (to try the phone path on a desktop).
    if (const char* api = std::getenv("FENCING_GL"); api && std::string(api) == "es") {
        // Both pairs are swapped, so setups with a depth buffer still come before those without.
        std::swap(attempts[0], attempts[1]);
        std::swap(attempts[2], attempts[3]);
    }
    for (Attempt a : attempts) {
        // Attributes persist between attempts, so each starts from SDL's defaults.
        sdl_->GL_ResetAttributes();
        sdl_->GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, a.profile);
        sdl_->GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, a.major);
        sdl_->GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, a.minor);
        sdl_->GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        // Depth and stencil in the window itself: without multisampling the scene is
        // drawn straight into it.
        sdl_->GL_SetAttribute(SDL_GL_DEPTH_SIZE, a.depth);
        // Stencil is asked for only along with depth; the last two attempts ask for neither.
        sdl_->GL_SetAttribute(SDL_GL_STENCIL_SIZE, a.depth ? 8 : 0);
        sdl_->GL_SetAttribute(SDL_GL_RED_SIZE, 8);
        sdl_->GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
        sdl_->GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
        // SDL applies the GL attributes when the window is created, so every attempt needs a
        // window of its own.
        SDL_Window* w = sdl_->CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                           width, height, flags);
        if (!w) {
            error_ = std::string("cannot create the window: ") + sdl_->GetError();
            continue;
        }
        SDL_GLContext ctx = sdl_->GL_CreateContext(w);
        if (!ctx) {
            error_ = std::string("no OpenGL context: ") + sdl_->GetError();
            // The window goes before the next attempt, or a failed try would leave it on screen.
            sdl_->DestroyWindow(w);
            continue;
        }
        window_ = w;
        context_ = ctx;
        gles_ = a.gles;
        // Drops the message of an earlier attempt, since this one succeeded.
        error_.clear();
        break;
    }
    if (!isOpen()) {
        Log::error("window: " + error_);
        return;
    }
    setVSync(true);
    sdl_->GameControllerEventState(SDL_ENABLE);
    updateSize();
}

// Undoes the constructor in reverse: gamepads, then the context, then its window, and the
// subsystems last, as the other calls need them running.
Window::~Window() {
    if (!sdl_) return;
    for (auto& [id, pad] : pads_)
        sdl_->GameControllerClose(static_cast<SDL_GameController*>(pad));
    if (context_) sdl_->GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    if (window_) sdl_->DestroyWindow(static_cast<SDL_Window*>(window_));
    sdl_->QuitSubSystem(kSubsystems);
}

void Window::makeCurrent() {
    if (isOpen())
        sdl_->GL_MakeCurrent(static_cast<SDL_Window*>(window_), static_cast<SDL_GLContext>(context_));
}

void* Window::glProcAddress(const char* name) const {
    return isOpen() ? sdl_->GL_GetProcAddress(name) : nullptr;
}

void Window::swap() {
    if (isOpen()) sdl_->GL_SwapWindow(static_cast<SDL_Window*>(window_));
}

void Window::setVSync(bool on) {
    if (!isOpen()) return;
    // Adaptive vsync first, then plain.
    if (on) {
        // An interval of -1 is adaptive: a late frame is shown at once instead of waiting for the
        // next refresh. Drivers without it return an error, and 1 is used instead.
        if (sdl_->GL_SetSwapInterval(-1) != 0) sdl_->GL_SetSwapInterval(1);
    } else {
        sdl_->GL_SetSwapInterval(0);
    }
}

void Window::setTitle(const std::string& title) {
    if (window_) sdl_->SetWindowTitle(static_cast<SDL_Window*>(window_), title.c_str());
}

// Loads the image through Texture and wraps its pixels in a surface for SDL. Returns false,
// leaving the icon as it was, when there is no window or the image cannot be used.
bool Window::setIcon(const std::filesystem::path& image) {
    if (!window_) return false;
    const std::shared_ptr<Texture> icon = Texture::loadFile(image, "WindowIcon");
    if (!icon || icon->width() <= 0 || icon->height() <= 0) return false; // loadFile names the file
    const std::vector<std::uint8_t>& rgba = icon->pixels();
    // SDL will read height rows of width x 4 bytes, so a shorter buffer must not reach it.
    if (rgba.size() < static_cast<std::size_t>(icon->width()) * static_cast<std::size_t>(icon->height()) * 4u)
        return false;
    // The surface points into the texture's pixels without copying, so icon has to stay alive
    // until the surface is freed.
    SDL_Surface* surface =
        sdl_->CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(rgba.data()), icon->width(),
                                             icon->height(), 32, icon->width() * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        Log::warning("window: cannot use " + image.string() + " as the icon: " + sdl_->GetError());
        return false;
    }
    sdl_->SetWindowIcon(static_cast<SDL_Window*>(window_), surface); // SDL keeps its own copy
    sdl_->FreeSurface(surface);
    return true;
}

// fullscreen_ changes only when SDL accepts the switch, so the F11 toggle keeps following the real
// state.
void Window::setFullscreen(bool on) {
    if (!window_) return;
    if (sdl_->SetWindowFullscreen(static_cast<SDL_Window*>(window_),
                                  on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0)
        fullscreen_ = on;
    updateSize();
}

// Must run after every size change. With high-DPI the drawable can be larger than the window: 1600
// pixels across an 800-unit window give a pointer scale of 2.
void Window::updateSize() {
    if (!window_) return;
    int dw = 0, dh = 0, ww = 0, wh = 0;
    sdl_->GL_GetDrawableSize(static_cast<SDL_Window*>(window_), &dw, &dh);
    sdl_->GetWindowSize(static_cast<SDL_Window*>(window_), &ww, &wh);
    // At least 1, so code dividing by the size is not handed a zero.
    width_ = dw > 0 ? dw : 1;
    height_ = dh > 0 ? dh : 1;
    pointerScaleX_ = ww > 0 ? static_cast<float>(width_) / static_cast<float>(ww) : 1.f;
    pointerScaleY_ = wh > 0 ? static_cast<float>(height_) / static_cast<float>(wh) : 1.f;
    Screen::setSize(width_, height_);
}

// Gives each finger a small stable number while it touches the screen. With fingers on 0 and 1,
// lifting the first frees 0, and the next finger down gets 0 while the other keeps 1.
int Window::fingerSlot(long long fingerId, bool release) {
    auto it = fingers_.find(fingerId);
    int slot;
    if (it != fingers_.end()) {
        slot = it->second;
    } else {
        // The lowest number no finger on the screen uses.
        slot = 0;
        auto used = [this](int n) {
            for (const auto& entry : fingers_)
                if (entry.second == n) return true;
            return false;
        };
        while (used(slot))
            ++slot;
        fingers_[fingerId] = slot;
    }
    // Erased after the slot is looked up, so the Ended event still carries the finger's number.
    if (release) fingers_.erase(fingerId);
    return slot;
}

void Window::screenshotNow() {
    RenderSystem* rs = RenderSystem::current();
    if (!rs) return;
    std::time_t now = std::time(nullptr);
    char stamp[32];
    // The stamp takes 15 characters and a terminator, well within the 32 bytes.
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::localtime(&now));
    rs->saveScreenshot(std::string("screenshot-") + stamp + ".png");
}

// Drains SDL's queue into input and returns false once a quit was requested or when the window is
// not open. quit_ is not reset here, so later calls keep returning false.
bool Window::pollEvents(Input& input) {
    if (!isOpen()) return false;
    SDL_Event e;
    // Scales window units to pixels and turns y upwards. In an 800x600 window with a 1600x1200
    // drawable, (100, 50) becomes (200, 1200 - 100) = (200, 1100).
    auto pointer = [this](int x, int y) {
        return glm::vec2(static_cast<float>(x) * pointerScaleX_,
                         static_cast<float>(height_) - static_cast<float>(y) * pointerScaleY_);
    };
    while (sdl_->PollEvent(&e)) {
        switch (e.type) {
        case SDL_QUIT:
            quit_ = true;
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED)
                updateSize();
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            if (onApplicationPause) onApplicationPause(true);
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            if (onApplicationPause) onApplicationPause(false);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            bool down = e.type == SDL_KEYDOWN;
            // Auto-repeat is dropped, so a held key counts as one press and holding F11 or F12
            // acts once.
            if (down && e.key.repeat) break;
            Key k = mapKey(e.key.keysym.sym);
            if (k == Key::Unknown) break;
            input.pushKey(k, down);
            if (down && k == Key::F11) setFullscreen(!fullscreen_);
            if (down && k == Key::F12) screenshotNow();
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) break; // the touch events carry it
            int b = mapMouseButton(e.button.button);
            if (b >= 0)
                input.pushPointerButton(b, e.type == SDL_MOUSEBUTTONDOWN, pointer(e.button.x, e.button.y));
            break;
        }
        case SDL_MOUSEMOTION:
            // SDL also sends touches as mouse events; passing both on would count each touch
            // twice.
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            input.pushPointerMove(pointer(e.motion.x, e.motion.y));
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: {
            TouchPhase phase = e.type == SDL_FINGERDOWN ? TouchPhase::Began
                               : e.type == SDL_FINGERUP ? TouchPhase::Ended
                                                        : TouchPhase::Moved;
            int slot = fingerSlot(static_cast<long long>(e.tfinger.fingerId), e.type == SDL_FINGERUP);
            // Finger positions run from 0 to 1 across the window, so they are multiplied by the
            // pixel size and need no pointer scale. With a height of 1200, y = 0.25 from the top
            // becomes 900 from the bottom.
            glm::vec2 p(e.tfinger.x * static_cast<float>(width_),
                        (1.f - e.tfinger.y) * static_cast<float>(height_));
            input.pushTouch(slot, phase, p);
            break;
        }
        case SDL_CONTROLLERDEVICEADDED:
            // Here which is a device index, while the removal event carries an instance id, so
            // pads are stored under the instance id to be found again.
            if (SDL_GameController* pad = sdl_->GameControllerOpen(e.cdevice.which)) {
                int id = sdl_->JoystickInstanceID(sdl_->GameControllerGetJoystick(pad));
                pads_[id] = pad;
            }
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            if (auto it = pads_.find(e.cdevice.which); it != pads_.end()) {
                sdl_->GameControllerClose(static_cast<SDL_GameController*>(it->second));
                pads_.erase(it);
            }
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            Key k = mapPadButton(e.cbutton.button);
            if (k != Key::Unknown) input.pushKey(k, e.type == SDL_CONTROLLERBUTTONDOWN);
            break;
        }
        case SDL_CONTROLLERAXISMOTION:
            // Only the left stick's horizontal axis is used. From rest, 17000 presses Right;
            // falling to 10000 changes nothing, as it lies between the two thresholds; 7000
            // releases it. The gap stops a stick held near one threshold from sending a stream of
            // presses.
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) {
                // Half-way with some hysteresis counts as a press of Left or Right.
                int v = e.caxis.value;
                int dir = stickDir_;
                if (v < -16000)
                    dir = -1;
                else if (v > 16000)
                    dir = 1;
                else if (v > -8000 && v < 8000)
                    dir = 0;
                if (dir != stickDir_) {
                    // The old direction is released before the new one is pressed, so a jump from
                    // 20000 to -20000 never leaves Left and Right held together.
                    if (stickDir_ != 0) input.pushKey(stickDir_ < 0 ? Key::Left : Key::Right, false);
                    if (dir != 0) input.pushKey(dir < 0 ? Key::Left : Key::Right, true);
                    stickDir_ = dir;
                }
            }
            break;
        default:
            break;
        }
    }
    return !quit_;
}

} // namespace engine
