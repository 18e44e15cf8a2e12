#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

// A list of handlers of one signature, called in the order they were added.
//
// Add() returns an id that Remove() takes back; ids are never reused within a list.
// Invoking is safe while handlers add or remove handlers (themselves included): a handler
// added during an invocation is first called by the next invocation, and a handler removed
// during an invocation is not called any more, not even later in the same invocation.
// A handler that throws ends the invocation; the list stays consistent.
using HandlerId = std::uint64_t;

template <class... Args> class HandlerList {
public:
    using Handler = std::function<void(Args...)>;

    HandlerList() = default;
    // Copying an event would duplicate its subscriptions: a copy starts empty and copy
    // assignment leaves the target's own handlers alone. Moving takes the handlers along
    // (not while the list is being invoked).
    HandlerList(const HandlerList&) : HandlerList() {}
    HandlerList& operator=(const HandlerList&) { return *this; }
    HandlerList(HandlerList&&) noexcept = default;
    HandlerList& operator=(HandlerList&&) noexcept = default;

    // Adds a handler at the end; an empty function is ignored and yields 0.
    HandlerId Add(Handler handler) {
        if (!handler) return 0;
        const HandlerId id = ++lastId_;
        entries_.push_back(Entry{id, std::make_shared<Handler>(std::move(handler))});
        ++live_;
        return id;
    }

    // Removes the handler added under this id; false when there is none.
    bool Remove(HandlerId id) {
        if (id == 0) return false;
        for (auto& e : entries_) {
            if (e.id == id && e.handler) {
                e.handler.reset();
                --live_;
                if (depth_ == 0) compact();
                return true;
            }
        }
        return false;
    }

    bool Contains(HandlerId id) const {
        for (const auto& e : entries_)
            if (e.id == id && e.handler) return true;
        return false;
    }

    void Clear() {
        for (auto& e : entries_)
            e.handler.reset();
        live_ = 0;
        if (depth_ == 0) entries_.clear();
    }

    bool IsEmpty() const { return live_ == 0; }
    std::size_t Count() const { return live_; }
    explicit operator bool() const { return live_ != 0; }

    // Calls every handler in the order added.
    void Invoke(Args... args) {
        ++depth_;
        struct Leave {
            HandlerList& list;
            ~Leave() {
                if (--list.depth_ == 0) list.compact();
            }
        } leave{*this};
        const std::size_t n = entries_.size();
        for (std::size_t i = 0; i < n && i < entries_.size(); ++i) {
            // Keep the callable alive even if it removes itself while running.
            std::shared_ptr<Handler> h = entries_[i].handler;
            if (h) (*h)(args...);
        }
    }
    void operator()(Args... args) { Invoke(args...); }

private:
    struct Entry {
        HandlerId id;
        std::shared_ptr<Handler> handler;
    };
    void compact() {
        std::erase_if(entries_, [](const Entry& e) { return !e.handler; });
    }

    std::vector<Entry> entries_;
    HandlerId lastId_ = 0;
    std::size_t live_ = 0;
    int depth_ = 0;
};
