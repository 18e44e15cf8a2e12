#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace engine {

// A whole file read in one go (its size first, then one read), for the loaders of large
// assets where reading character by character would cost more than parsing.
class FileBytes {
public:
    // False (out emptied) when the file cannot be opened or read to its end.
    static bool read(const std::filesystem::path& file, std::vector<std::uint8_t>& out);
    static bool read(const std::filesystem::path& file, std::string& out);
};

} // namespace engine
