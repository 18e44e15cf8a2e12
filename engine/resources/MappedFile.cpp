/*
 * Maps a regular file for the lifetime of the object. The constructor reports failure through ok_,
 * and the descriptor is closed at once because a mapping outlives it.
 */
#include "engine/resources/MappedFile.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {

MappedFile::MappedFile(const std::filesystem::path& file) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        size_ = static_cast<std::size_t>(st.st_size);
        // mmap refuses a length of zero, so an empty file counts as ok with null data.
        if (size_ == 0) {
            ok_ = true;
        } else {
            // Populated at once: the whole file is read right after.
            void* p = ::mmap(nullptr, size_, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0);
            if (p != MAP_FAILED) {
                data_ = static_cast<const std::uint8_t*>(p);
                ok_ = true;
            } else {
                // Keeps size() at zero whenever data() is null.
                size_ = 0;
            }
        }
    }
    ::close(fd);
}

MappedFile::~MappedFile() {
    if (data_) ::munmap(const_cast<std::uint8_t*>(data_), size_);
}

} // namespace engine
