#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <utility>

namespace engine {

struct RoutineEntry;

// A timed routine: a C++20 coroutine owned by the component that starts it. Inside one,
//   co_await WaitSeconds{0.5f};   // scaled seconds
//   co_await WaitFrame{};         // the next frame
//   co_await WaitFrames{3};
//   co_await WaitUntil{[&] { return done; }};
// Keep temporaries with destructors out of a co_await expression (g++ 12 may destroy them
// twice): name a lambda that captures by value, or a string argument, before awaiting.
//   auto loaded = [op] { return op->isDone(); };
//   co_await WaitUntil{loaded};
//   co_await otherRoutine();      // runs a nested routine to its end
class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle h) noexcept;
        void await_resume() const noexcept {}
    };

    struct promise_type {
        RoutineEntry* entry = nullptr;
        std::coroutine_handle<> continuation;
        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { destroy(); }

    bool valid() const { return static_cast<bool>(handle_); }
    Handle release() { return std::exchange(handle_, {}); }

    // Awaiting a routine runs it as a child of the awaiting one.
    struct Awaiter {
        Handle child;
        bool await_ready() const noexcept { return !child || child.done(); }
        std::coroutine_handle<> await_suspend(Handle parent) noexcept;
        void await_resume() const noexcept {}
    };
    Awaiter operator co_await() && noexcept { return Awaiter{handle_}; }
    Awaiter operator co_await() & noexcept { return Awaiter{handle_}; }

private:
    void destroy() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

enum class WaitKind : std::uint8_t { None, Seconds, Frames, Until, Done };

struct WaitSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

struct WaitFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

struct WaitFrames {
    int frames;
    bool await_ready() const noexcept { return frames <= 0; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

// The condition lives on the heap and the awaiter itself is trivially destructible: g++ 12
// may destroy the temporary awaiter of a co_await more than once, which must cost nothing.
struct WaitUntil {
    template <class F> explicit WaitUntil(F&& f) : condition(new std::function<bool()>(std::forward<F>(f))) {}
    std::function<bool()>* condition; // handed to the scheduler when the routine waits
    bool await_ready() noexcept;
    void await_suspend(Routine::Handle h) noexcept;
    void await_resume() const noexcept {}
};

} // namespace engine
