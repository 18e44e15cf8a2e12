/*
 * Sends each message to stderr, if the settings allow, and then to the registered callbacks. The
 * functions for the single kinds only add a trace text and pass on to write. Settings, callbacks
 * and the nesting depth sit in one state shared by the whole program.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <utility>
#include <vector>

namespace engine {

namespace {
struct LogState {
    std::vector<std::pair<int, Log::Callback>> callbacks;
    // Ids count upwards and are not handed out again after a removal, so an old id cannot remove a
    // newer callback.
    int nextId = 1;
    bool verbose = false;
    bool quiet = false;
    int depth = 0;
};
LogState& state() {
    // Built on first use, so logging also works from the initializers of other static objects.
    static LogState s;
    return s;
}
// The text names just the one call site, not a whole call stack.
std::string traceOf(const std::source_location& where) {
    return std::string(where.function_name()) + " (at " + where.file_name() + ":" +
           std::to_string(where.line()) + ")";
}
} // namespace

const char* logKindName(LogKind kind) {
    switch (kind) {
    case LogKind::Error:
        return "error";
    case LogKind::Assertion:
        return "assertion";
    case LogKind::Warning:
        return "warning";
    case LogKind::Log:
        return "log";
    case LogKind::Exception:
        return "exception";
    }
    return "log";
}

void Log::write(LogKind kind, const std::string& message, const std::string& stackTrace) {
    LogState& s = state();
    // Quiet wins over verbose, and both affect the echo alone: callbacks still get the message. A
    // message logged from inside a callback is echoed too, as this comes before the depth check.
    bool echo = !s.quiet && (kind != LogKind::Log || s.verbose);
    if (echo) std::fprintf(stderr, "[%s] %s\n", logKindName(kind), message.c_str());
    if (s.depth > 0) return; // a callback that logs does not recurse into the callbacks
    ++s.depth;
    // With the copy, a callback removed during the loop still gets this message, and one added
    // gets its first with the next.
    auto callbacks = s.callbacks; // a callback may add or remove callbacks
    for (auto& [id, cb] : callbacks)
        cb(message, stackTrace, kind);
    --s.depth;
}

// The default location is evaluated where the caller writes the call, so the trace points there
// and not into this file.
void Log::info(const std::string& m, std::source_location w) {
    write(LogKind::Log, m, traceOf(w));
}
void Log::warning(const std::string& m, std::source_location w) {
    write(LogKind::Warning, m, traceOf(w));
}
void Log::error(const std::string& m, std::source_location w) {
    write(LogKind::Error, m, traceOf(w));
}
void Log::exception(const std::string& m, std::source_location w) {
    write(LogKind::Exception, m, traceOf(w));
}
void Log::assertion(const std::string& m, std::source_location w) {
    write(LogKind::Assertion, m, traceOf(w));
}

int Log::addCallback(Callback callback) {
    LogState& s = state();
    int id = s.nextId++;
    s.callbacks.emplace_back(id, std::move(callback));
    return id;
}

// An unknown id removes nothing.
void Log::removeCallback(int id) {
    auto& cbs = state().callbacks;
    std::erase_if(cbs, [id](const auto& p) { return p.first == id; });
}

void Log::clearCallbacks() {
    state().callbacks.clear();
}
void Log::setVerbose(bool verbose) {
    state().verbose = verbose;
}
void Log::setQuiet(bool quiet) {
    state().quiet = quiet;
}

} // namespace engine
