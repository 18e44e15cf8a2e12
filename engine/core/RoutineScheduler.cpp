/*
 * Keeps one heap record per routine and resumes the routine when its wait is over. start() runs it
 * up to its first wait; tick() then tests the waiting entries and resumes those that are ready.
 * stop() and stopAll() mark an entry and leave its removal to compact(), which they put off during
 * a tick because tick() walks entries_ by index.
 */
#include "engine/core/RoutineScheduler.h"

#include "engine/core/Time.h"

#include <algorithm>

namespace engine {

namespace {
// Scaled time is a sum of frame times; allow for its rounding so that a wait of
// exactly N frames' worth resumes on the N-th frame.
constexpr double kTimeEpsilon = 1e-6;
} // namespace

RoutineScheduler::~RoutineScheduler() {
    clear();
}

std::uint64_t RoutineScheduler::start(Component* owner, Routine routine) {
    if (!routine.valid()) return 0;
    auto entry = std::make_unique<RoutineEntry>();
    RoutineEntry& e = *entry;
    e.id = nextId_++;
    e.owner = owner;
    e.root = routine.release();
    // The entry pointer must be set before the first resume, since the awaiters find the record
    // through the promise. The record lives on the heap, so e stays valid when the routine starts
    // others and entries_ grows.
    e.root.promise().entry = &e;
    e.leaf = e.root;
    entries_.push_back(std::move(entry));
    resume(e);
    if (e.stopped || e.wait == WaitKind::Done || e.root.done()) {
        std::uint64_t id = e.id;
        destroyEntry(e);
        needsCompact_ = true;
        if (!ticking_) compact();
        (void)id;
        return 0;
    }
    return e.id;
}

void RoutineScheduler::resume(RoutineEntry& e) {
    e.running = true;
    e.wait = WaitKind::None;
    e.condition = nullptr;
    // Resumes the innermost coroutine, not the root; when a nested one ends, its parent runs on
    // within this same call. The running flag keeps stop() from destroying a coroutine that is
    // still executing.
    e.leaf.resume();
    e.running = false;
}

void RoutineScheduler::destroyEntry(RoutineEntry& e) {
    if (e.root) {
        // Only the root is destroyed here. leaf may be a nested coroutine, which stays owned by
        // its own Routine object.
        e.root.destroy();
        e.root = {};
    }
    e.leaf = {};
    e.stopped = true;
    e.condition = nullptr;
}

void RoutineScheduler::stop(std::uint64_t id) {
    for (auto& p : entries_) {
        if (p->id == id && !p->stopped) {
            p->stopped = true;
            if (!p->running) destroyEntry(*p);
            needsCompact_ = true;
        }
    }
    if (!ticking_) compact();
}

void RoutineScheduler::stopAll(const Component* owner) {
    for (auto& p : entries_) {
        if (p->owner == owner && !p->stopped) {
            p->stopped = true;
            if (!p->running) destroyEntry(*p);
            needsCompact_ = true;
        }
    }
    if (!ticking_) compact();
}

bool RoutineScheduler::isRunning(std::uint64_t id) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [id](const auto& p) { return p->id == id && !p->stopped; });
}

std::size_t RoutineScheduler::count() const {
    return static_cast<std::size_t>(
        std::count_if(entries_.begin(), entries_.end(), [](const auto& p) { return !p->stopped; }));
}

std::size_t RoutineScheduler::countOf(const Component* owner) const {
    return static_cast<std::size_t>(std::count_if(entries_.begin(), entries_.end(), [owner](const auto& p) {
        return !p->stopped && p->owner == owner;
    }));
}

void RoutineScheduler::tick() {
    ticking_ = true;
    const std::int64_t frame = Time::frameCount();
    const double now = Time::time();
    const std::size_t n = entries_.size(); // routines started during this phase wait for the next
    for (std::size_t i = 0; i < n; ++i) {
        RoutineEntry& e = *entries_[i];
        if (e.stopped) continue;
        bool ready = false;
        switch (e.wait) {
        case WaitKind::Seconds:
            // The frame test makes even a zero-second wait last until a later frame. With until at
            // 2.5, a time of 2.4999995 is accepted, since adding the epsilon gives 2.5000005.
            ready = frame > e.startFrame && now + kTimeEpsilon >= e.until;
            break;
        case WaitKind::Frames:
            ready = frame >= e.targetFrame;
            break;
        case WaitKind::Until:
            ready = frame > e.startFrame && (!e.condition || !*e.condition || (*e.condition)());
            break;
        case WaitKind::None:
            ready = true;
            break;
        case WaitKind::Done:
            break;
        }
        if (!ready || e.stopped) continue;
        resume(e);
        if (e.stopped || e.wait == WaitKind::Done || e.root.done()) {
            destroyEntry(e);
            needsCompact_ = true;
        }
    }
    ticking_ = false;
    compact();
}

void RoutineScheduler::compact() {
    if (!needsCompact_) return;
    // Erasing a record does not free its coroutine, as root is a plain handle, so the coroutine is
    // destroyed first.
    for (auto& p : entries_)
        if (p->stopped && p->root && !p->running) destroyEntry(*p);
    std::erase_if(entries_, [](const auto& p) { return p->stopped && !p->running; });
    needsCompact_ = false;
}

void RoutineScheduler::clear() {
    for (auto& p : entries_) {
        p->stopped = true;
        if (!p->running) destroyEntry(*p);
    }
    std::erase_if(entries_, [](const auto& p) { return !p->running; });
    needsCompact_ = false;
}

} // namespace engine
