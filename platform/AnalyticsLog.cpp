/*
 * Appends analytics events to a file as one JSON object per line, using the path and switch set by
 * Open.
 */
#include "platform/AnalyticsLog.h"

#include "engine/core/Clock.h"
#include "engine/core/Log.h"

#include <nlohmann/json.hpp>

#include <fstream>

void AnalyticsLog::Open(const std::filesystem::path& folder, bool enabled) {
    file_ = folder / kFileName;
    enabled_ = enabled;
    // Each Open allows one new warning.
    failed_ = false;
}

void AnalyticsLog::Write(const std::string& title, const std::string& name, const std::string& value) {
    if (!enabled_) return;
    nlohmann::json line = {
        {"time", engine::Clock::nowUnix()}, {"title", title}, {"name", name}, {"value", value}};
    std::ofstream out(file_, std::ios::app);
    // The flush brings out write errors that buffering would otherwise hide until the stream
    // closes.
    if (out << line.dump() << "\n" && out.flush()) return;
    // Said once: the game goes on without its analytics.
    if (!failed_) engine::Log::warning("analytics: cannot write to " + file_.string());
    failed_ = true;
}
