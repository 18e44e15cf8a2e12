/*
 * Takes an exclusive flock on a file in the folder and holds it for as long as the descriptor
 * stays open; acquire drops any earlier lock first, and release works by closing.
 */
#include "engine/prefs/FolderLock.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace engine {

FolderLock::~FolderLock() {
    release();
}

bool FolderLock::acquire(const std::filesystem::path& folder, std::string& error) {
    release();
    heldElsewhere_ = false;
    const std::filesystem::path file = folder / kFileName;
    int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = "cannot create the lock file " + file.string() + ": " + std::strerror(errno);
        return false;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // errno is saved because close may overwrite it; EWOULDBLOCK means the lock is held
        // through another open of the file, and other errors leave heldElsewhere_ false.
        const int err = errno;
        ::close(fd);
        heldElsewhere_ = err == EWOULDBLOCK;
        error = heldElsewhere_ ? "the data folder " + folder.string() +
                                     " is in use by another running game; close it first, or use --data-dir"
                               : "cannot lock " + file.string() + ": " + std::strerror(err);
        return false;
    }
    fd_ = fd;
    return true;
}

void FolderLock::release() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

} // namespace engine
