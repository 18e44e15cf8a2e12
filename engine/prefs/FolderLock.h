#pragma once

#include <filesystem>
#include <string>

namespace engine {

// Holds a data folder for one running game: an advisory lock on a small file in it, taken
// without waiting and released when the object goes (or the process ends, however it
// ends). A second game on the same folder cannot take it and is told so.
class FolderLock {
public:
    FolderLock() = default;
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    static constexpr const char* kFileName = "fencing.lock";

    // False with `error` set when another game holds the folder or the file cannot be made.
    bool acquire(const std::filesystem::path& folder, std::string& error);
    // The last acquire() failed because another process holds the lock.
    bool heldElsewhere() const { return heldElsewhere_; }
    void release();
    bool held() const { return fd_ >= 0; }

private:
    int fd_ = -1;
    bool heldElsewhere_ = false;
};

} // namespace engine
