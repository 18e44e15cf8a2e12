#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>

namespace engine {

// A whole file mapped read-only into memory, for reading large assets in place: no copy
// and no buffer of its size. Unmapped when destroyed.
class MappedFile {
public:
    explicit MappedFile(const std::filesystem::path& file);
    ~MappedFile();
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    // False when the file cannot be opened or mapped.
    bool ok() const { return ok_; }
    const std::uint8_t* data() const { return data_; }
    std::size_t size() const { return size_; }

private:
    const std::uint8_t* data_ = nullptr;
    std::size_t size_ = 0;
    bool ok_ = false;
};

} // namespace engine
