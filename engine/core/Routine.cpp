/*
 * Connects coroutines to the scheduler's RoutineEntry. Each wait records in the entry which
 * coroutine to resume and what it waits for, and the scheduler's tick() reads that later. A nested
 * routine shares the entry of the routine awaiting it, and control passes between the two
 * directly, without a trip through the scheduler.
 */
#include "engine/core/Routine.h"

#include "engine/core/Log.h"
#include "engine/core/RoutineEntry.h"
#include "engine/core/Time.h"

#include <exception>

namespace engine {

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
    promise_type& p = h.promise();
    // A finished child passes control straight to its parent. Without a parent the whole routine
    // is over, and the no-op handle returns control to whoever resumed it.
    if (p.continuation) {
        if (p.entry) p.entry->leaf = p.continuation;
        return p.continuation;
    }
    if (p.entry) p.entry->wait = WaitKind::Done;
    return std::noop_coroutine();
}

void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& ex) {
        Log::exception(std::string("routine failed: ") + ex.what());
    } catch (...) {
        Log::exception("routine failed with an unknown exception");
    }
    // The scheduler tests this flag once control returns to it, and then destroys the entry.
    if (entry) entry->stopped = true;
}

std::coroutine_handle<> Routine::Awaiter::await_suspend(Handle parent) noexcept {
    RoutineEntry* e = parent.promise().entry;
    child.promise().entry = e;
    child.promise().continuation = parent;
    if (e) e->leaf = child;
    return child;
}

namespace {
RoutineEntry* entryOf(Routine::Handle h) {
    return h.promise().entry;
}
void beginWait(RoutineEntry* e, Routine::Handle h, WaitKind kind) {
    if (!e) {
        Log::error("a routine waited outside the routine scheduler");
        return;
    }
    e->leaf = h;
    e->wait = kind;
    e->startFrame = Time::frameCount();
}
} // namespace

void WaitSeconds::await_suspend(Routine::Handle h) const noexcept {
    RoutineEntry* e = entryOf(h);
    beginWait(e, h, WaitKind::Seconds);
    if (e) e->until = Time::time() + static_cast<double>(seconds);
}

void WaitFrame::await_suspend(Routine::Handle h) const noexcept {
    RoutineEntry* e = entryOf(h);
    beginWait(e, h, WaitKind::Frames);
    if (e) e->targetFrame = Time::frameCount() + 1;
}

void WaitFrames::await_suspend(Routine::Handle h) const noexcept {
    RoutineEntry* e = entryOf(h);
    beginWait(e, h, WaitKind::Frames);
    // Waiting 3 frames in frame 10 gives 13. A count of zero or less does not get here, as
    // await_ready() lets it through.
    if (e) e->targetFrame = Time::frameCount() + frames;
}

bool WaitUntil::await_ready() noexcept {
    if (condition && *condition && !(*condition)()) return false;
    delete condition; // satisfied already: no wait
    condition = nullptr;
    return true;
}

void WaitUntil::await_suspend(Routine::Handle h) noexcept {
    RoutineEntry* e = entryOf(h);
    beginWait(e, h, WaitKind::Until);
    // The awaiter has no destructor to free the condition, so ownership moves to the entry;
    // without an entry, owned frees it on return.
    std::unique_ptr<std::function<bool()>> owned(condition);
    condition = nullptr;
    if (e) e->condition = std::move(owned);
}

} // namespace engine
