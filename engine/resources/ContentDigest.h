#pragma once

#include <cstddef>
#include <cstdint>

namespace engine {

// A fast 64-bit digest of a block of bytes (eight bytes per step), for telling whether a
// file is still the one something was made from. Not for security.
class ContentDigest {
public:
    static std::uint64_t of(const void* data, std::size_t size);
};

} // namespace engine
