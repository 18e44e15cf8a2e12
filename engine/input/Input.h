#pragma once

#include "engine/input/Key.h"
#include "engine/input/Touch.h"

#include <array>
#include <glm/glm.hpp>
#include <vector>

namespace engine {

// Keys, pointer and touches as seen by this frame. Platform backends and scripted test
// input both push events; the frame's input phase turns them into this frame's state.
// Pointer positions are in pixels with the origin at the bottom left of the window.
class Input {
public:
    static Input& current();
    Input();
    ~Input();
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;

    // Events (from the window backend or from tests).
    void pushKey(Key key, bool down);
    void pushPointerButton(int button, bool down, glm::vec2 position);
    void pushPointerMove(glm::vec2 position);
    void pushTouch(int fingerId, TouchPhase phase, glm::vec2 position);
    // Scripted input: a key tapped (down this frame, up the next).
    void tapKey(Key key);

    // Applies queued events; called once at the start of each frame.
    void beginFrame();

    // Queries.
    bool getKey(Key key) const { return held_[index(key)]; }
    bool getKeyDown(Key key) const { return down_[index(key)]; }
    bool getKeyUp(Key key) const { return up_[index(key)]; }
    bool anyKeyDown() const;
    bool getMouseButton(int button) const { return valid(button) && mouseHeld_[button]; }
    bool getMouseButtonDown(int button) const { return valid(button) && mouseDown_[button]; }
    bool getMouseButtonUp(int button) const { return valid(button) && mouseUp_[button]; }
    glm::vec2 mousePosition() const { return mouse_; }
    int touchCount() const { return static_cast<int>(touches_.size()); }
    const Touch& getTouch(int index) const { return touches_.at(static_cast<std::size_t>(index)); }
    const std::vector<Touch>& touches() const { return touches_; }

    // This frame's pointer and touch events in the order they happened, so that a press
    // and release within one frame are both seen (the UI's press and click listeners).
    struct PointerEvent {
        enum class Type { Press, Release, Move } type;
        int pointerId; // mouse button for the mouse (0, 1, 2); 100 + finger id for touches
        glm::vec2 position;
    };
    const std::vector<PointerEvent>& pointerEvents() const { return pointerEvents_; }

    void clear();

private:
    enum class EventKind { Key, Button, Move, Touch };
    struct Event {
        EventKind kind;
        Key key = Key::Unknown;
        int button = 0;
        bool down = false;
        TouchPhase phase = TouchPhase::Began;
        int finger = 0;
        glm::vec2 position{0.f};
    };
    static std::size_t index(Key k) { return static_cast<std::size_t>(k); }
    static bool valid(int b) { return b >= 0 && b < 3; }

    std::vector<Event> queue_;
    std::vector<Key> releaseNextFrame_;
    std::array<bool, static_cast<std::size_t>(Key::Count)> held_{}, down_{}, up_{};
    std::array<bool, 3> mouseHeld_{}, mouseDown_{}, mouseUp_{};
    glm::vec2 mouse_{0.f};
    std::vector<Touch> touches_;
    std::vector<PointerEvent> pointerEvents_;
    Input* previous_ = nullptr;
};

} // namespace engine
