/*
 * Queues raw input events and turns them, once per beginFrame(), into the state that the queries
 * read until the next call. The push methods only append to the queue, so nothing they add is
 * visible before that. Each beginFrame() clears the one-frame flags and the pointer events, then
 * replays the queue in arrival order, while held keys and buttons carry over. The newest instance
 * becomes the current one and hands the role back to its predecessor when destroyed.
 */
#include "engine/input/Input.h"

#include <algorithm>

namespace engine {

namespace {
Input* g_current = nullptr;
}

Input::Input() : previous_(g_current) {
    g_current = this;
}
Input::~Input() {
    if (g_current == this) g_current = previous_;
}

Input& Input::current() {
    // With no instance alive, callers get an idle one instead of null. Its constructor sets
    // g_current as well, so later calls return it from the last line.
    if (!g_current) {
        static Input idle;
        return idle;
    }
    return *g_current;
}

void Input::pushKey(Key key, bool down) {
    Event e{EventKind::Key};
    e.key = key;
    e.down = down;
    queue_.push_back(e);
}

void Input::pushPointerButton(int button, bool down, glm::vec2 position) {
    Event e{EventKind::Button};
    e.button = button;
    e.down = down;
    e.position = position;
    queue_.push_back(e);
}

void Input::pushPointerMove(glm::vec2 position) {
    Event e{EventKind::Move};
    e.position = position;
    queue_.push_back(e);
}

void Input::pushTouch(int fingerId, TouchPhase phase, glm::vec2 position) {
    Event e{EventKind::Touch};
    e.finger = fingerId;
    e.phase = phase;
    e.position = position;
    queue_.push_back(e);
}

void Input::tapKey(Key key) {
    pushKey(key, true);
    // Only remembered here: the release is queued by the beginFrame() that applies the press.
    releaseNextFrame_.push_back(key);
}

void Input::beginFrame() {
    down_.fill(false);
    up_.fill(false);
    mouseDown_.fill(false);
    mouseUp_.fill(false);
    // Touches that ended last frame are gone; the others are stationary until moved.
    std::erase_if(touches_, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    });
    for (auto& t : touches_)
        t.phase = TouchPhase::Stationary;

    pointerEvents_.clear();
    // The queue is taken out before the tap releases are pushed, so they land in the next frame's
    // queue. A tapped key thus reads down and held this frame, then up in the next; pushed any
    // earlier, both would fall in one frame.
    auto events = std::move(queue_);
    queue_.clear();
    for (Key k : releaseNextFrame_)
        pushKey(k, false); // taps release in the next frame
    releaseNextFrame_.clear();

    for (const Event& e : events) {
        switch (e.kind) {
        case EventKind::Key: {
            std::size_t i = index(e.key);
            // Drops key values outside the enum; a negative one becomes huge as size_t and is
            // caught too.
            if (i >= held_.size()) break;
            // Flags are set on changes only, so a repeated press of a held key does not count as a
            // new one. A press and release in one frame set both flags and leave the key not held.
            if (e.down && !held_[i]) down_[i] = true;
            if (!e.down && held_[i]) up_[i] = true;
            held_[i] = e.down;
            break;
        }
        case EventKind::Button:
            if (!valid(e.button)) break;
            mouse_ = e.position;
            if (e.down && !mouseHeld_[e.button]) mouseDown_[e.button] = true;
            if (!e.down && mouseHeld_[e.button]) mouseUp_[e.button] = true;
            mouseHeld_[e.button] = e.down;
            pointerEvents_.push_back(
                {e.down ? PointerEvent::Type::Press : PointerEvent::Type::Release, e.button, e.position});
            break;
        case EventKind::Move:
            mouse_ = e.position;
            pointerEvents_.push_back({PointerEvent::Type::Move, 0, e.position});
            break;
        case EventKind::Touch: {
            PointerEvent::Type pt = e.phase == TouchPhase::Began ? PointerEvent::Type::Press
                                    : (e.phase == TouchPhase::Ended || e.phase == TouchPhase::Canceled)
                                        ? PointerEvent::Type::Release
                                        : PointerEvent::Type::Move;
            // The offset keeps fingers apart from mouse buttons 0 to 2: finger 0 is pointer 100.
            pointerEvents_.push_back({pt, 100 + e.finger, e.position});
            auto it = std::find_if(touches_.begin(), touches_.end(),
                                   [&](const Touch& t) { return t.fingerId == e.finger; });
            if (it == touches_.end()) {
                touches_.push_back(Touch{e.finger, e.phase, e.position});
            } else {
                // A finger that went down and up within one frame still reports its press.
                if (it->phase != TouchPhase::Began || e.phase == TouchPhase::Ended ||
                    e.phase == TouchPhase::Canceled)
                    it->phase = e.phase;
                it->position = e.position;
            }
            break;
        }
        }
    }
}

bool Input::anyKeyDown() const {
    return std::any_of(down_.begin(), down_.end(), [](bool b) { return b; });
}

// Also drops events and tap releases still waiting; the last mouse position is kept.
void Input::clear() {
    queue_.clear();
    releaseNextFrame_.clear();
    held_.fill(false);
    down_.fill(false);
    up_.fill(false);
    mouseHeld_.fill(false);
    mouseDown_.fill(false);
    mouseUp_.fill(false);
    touches_.clear();
    pointerEvents_.clear();
}

} // namespace engine
