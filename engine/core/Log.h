#pragma once

#include <functional>
#include <source_location>
#include <string>

namespace engine {

enum class LogKind { Error, Assertion, Warning, Log, Exception };

const char* logKindName(LogKind kind);

// The engine's log. Every message goes to the registered callbacks (message, stack-trace
// text, kind); errors, exceptions and warnings are also echoed to stderr.
class Log {
public:
    using Callback = std::function<void(const std::string& message, const std::string& stackTrace, LogKind)>;

    static void info(const std::string& message,
                     std::source_location where = std::source_location::current());
    static void warning(const std::string& message,
                        std::source_location where = std::source_location::current());
    static void error(const std::string& message,
                      std::source_location where = std::source_location::current());
    static void exception(const std::string& message,
                          std::source_location where = std::source_location::current());
    static void assertion(const std::string& message,
                          std::source_location where = std::source_location::current());
    static void write(LogKind kind, const std::string& message, const std::string& stackTrace);

    // Returns an id for removeCallback.
    static int addCallback(Callback callback);
    static void removeCallback(int id);
    static void clearCallbacks();

    // Echo of plain log lines to stderr (off by default; errors and warnings always echo
    // unless quiet is set).
    static void setVerbose(bool verbose);
    static void setQuiet(bool quiet);
};

} // namespace engine
