#pragma once

#include <filesystem>
#include <string>

// Remembers, in the player's data folder, that the game data passed its checks: a digest of
// the program and of every file under the resources folder (path, size, modification time).
// A start whose digest matches the remembered one skips the checks; any change to the
// program or to a data file runs them again. --check-data always runs them in full.
class DataCheckStamp {
public:
    DataCheckStamp(const std::filesystem::path& resources, const std::filesystem::path& dataDir);

    // True when the remembered digest is this one.
    bool passedBefore() const;
    // Records this digest as passed (best effort: a folder that cannot be written only
    // means the checks run again next time).
    void recordPass() const;

    const std::string& digest() const { return digest_; }

    static constexpr const char* kFileName = "data-check.stamp";

private:
    std::filesystem::path file_;
    std::string digest_;
};
