#pragma once

#include <filesystem>
#include <string>

// Analytics events as JSON lines appended to one file ("analytics.jsonl" in the data
// folder): nothing is written while it is off.
class AnalyticsLog {
public:
    static constexpr const char* kFileName = "analytics.jsonl";

    void Open(const std::filesystem::path& folder, bool enabled);
    bool Enabled() const { return enabled_; }
    const std::filesystem::path& File() const { return file_; }
    // One line {"time": unix seconds, "title": ..., "name": ..., "value": ...}.
    void Write(const std::string& title, const std::string& name, const std::string& value);

private:
    std::filesystem::path file_;
    bool enabled_ = false;
    bool failed_ = false;
};
