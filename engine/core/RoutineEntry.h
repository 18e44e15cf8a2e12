#pragma once

#include "engine/core/Routine.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace engine {

class Component;

// The scheduler's record of one running routine: its owner, the outermost coroutine,
// the innermost one waiting, and what it waits for.
struct RoutineEntry {
    std::uint64_t id = 0;
    Component* owner = nullptr;
    Routine::Handle root;
    std::coroutine_handle<> leaf;
    WaitKind wait = WaitKind::None;
    double until = 0.0;           // scaled time to reach (Seconds)
    std::int64_t startFrame = 0;  // frame in which the wait began
    std::int64_t targetFrame = 0; // frame to resume in (Frames)
    std::unique_ptr<std::function<bool()>> condition;
    bool stopped = false;
    bool running = false;
};

} // namespace engine
