/*
 * Reads a whole file into a vector or a string through one shared template, which opens at the end
 * to learn the size, then rewinds.
 */
#include "engine/resources/FileBytes.h"

#include <fstream>

namespace engine {

namespace {
template <class Buffer> bool readInto(const std::filesystem::path& file, Buffer& out) {
    out.clear();
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    if (!in) return false;
    // tellg() gives -1 when the position cannot be told.
    const std::streamoff size = in.tellg();
    if (size < 0) return false;
    out.resize(static_cast<std::size_t>(size));
    in.seekg(0);
    in.read(reinterpret_cast<char*>(out.data()), static_cast<std::streamsize>(out.size()));
    // A file that shrank since it was measured fails here, so no partly filled buffer gets out.
    if (!in) {
        out.clear();
        return false;
    }
    return true;
}
} // namespace

bool FileBytes::read(const std::filesystem::path& file, std::vector<std::uint8_t>& out) {
    return readInto(file, out);
}

bool FileBytes::read(const std::filesystem::path& file, std::string& out) {
    return readInto(file, out);
}

} // namespace engine
