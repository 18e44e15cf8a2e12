#pragma once

#include "engine/core/RoutineEntry.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class Component;

// Runs every timed routine once per frame, in the routine phase, in the order they were
// started. Stopping is safe at any moment, also from inside the routine being stopped.
class RoutineScheduler {
public:
    RoutineScheduler() = default;
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;
    ~RoutineScheduler();

    // Runs the routine at once up to its first wait. Returns its id (0 when it finished
    // without waiting).
    std::uint64_t start(Component* owner, Routine routine);
    void stop(std::uint64_t id);
    void stopAll(const Component* owner);
    bool isRunning(std::uint64_t id) const;
    std::size_t count() const;
    std::size_t countOf(const Component* owner) const;

    // The routine phase of a frame.
    void tick();
    void clear();

private:
    void resume(RoutineEntry& e);
    void destroyEntry(RoutineEntry& e);
    void compact();

    std::vector<std::unique_ptr<RoutineEntry>> entries_;
    std::uint64_t nextId_ = 1;
    bool ticking_ = false;
    bool needsCompact_ = false;
};

} // namespace engine
