#pragma once

#include <filesystem>
#include <string>

// A fresh folder under the system's temporary directory, removed with everything in it
// when this goes out of scope. Tests use it for data folders and small resource trees.
class TempFolder {
public:
    explicit TempFolder(const std::string& prefix = "fencing-test");
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // Writes a file (folders made as needed) and returns its full path.
    std::filesystem::path write(const std::string& relativePath, const std::string& contents) const;
    // Stops the folder from being removed.
    void keep() { keep_ = true; }

private:
    std::filesystem::path path_;
    bool keep_ = false;
};
