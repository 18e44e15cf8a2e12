/*
 * Folds a block of bytes into one 64-bit value. Four lanes take 32-byte blocks and are merged, the
 * length is added, and what is left goes in by eights, then byte by byte, before a last mix. Words
 * are read in the machine's own byte order, so digests differ between little- and big-endian
 * machines.
 */
#include "engine/resources/ContentDigest.h"

#include <cstring>

namespace engine {

namespace {
constexpr std::uint64_t kPrime1 = 0x9e3779b185ebca87ull;
constexpr std::uint64_t kPrime2 = 0xc2b2ae3d27d4eb4full;
constexpr std::uint64_t kPrime3 = 0x165667b19e3779f9ull;

// r must stay within 1 to 63, since shifting by 64 is undefined.
std::uint64_t rotl(std::uint64_t v, int r) {
    return (v << r) | (v >> (64 - r));
}

std::uint64_t round(std::uint64_t acc, std::uint64_t word) {
    return rotl(acc + word * kPrime2, 31) * kPrime1;
}
} // namespace

std::uint64_t ContentDigest::of(const void* data, std::size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    // Four lanes side by side keep the multiplies independent.
    std::uint64_t lane[4] = {kPrime1 + kPrime2, kPrime2, 0, 0 - kPrime1};
    std::size_t i = 0;
    // With 45 bytes, this loop takes 32, the next one 8 and the last one 5.
    for (; i + 32 <= size; i += 32) {
        for (int k = 0; k < 4; ++k) {
            std::uint64_t w;
            // memcpy because the data need not be aligned for 64-bit reads.
            std::memcpy(&w, p + i + 8 * k, 8);
            lane[k] = round(lane[k], w);
        }
    }
    std::uint64_t h = rotl(lane[0], 1) + rotl(lane[1], 7) + rotl(lane[2], 12) + rotl(lane[3], 18);
    for (int k = 0; k < 4; ++k)
        h = (h ^ round(0, lane[k])) * kPrime1 + kPrime3;
    h += static_cast<std::uint64_t>(size);
    for (; i + 8 <= size; i += 8) {
        std::uint64_t w;
        std::memcpy(&w, p + i, 8);
        h = rotl(h ^ round(0, w), 27) * kPrime1 + kPrime3;
    }
    for (; i < size; ++i)
        h = rotl(h ^ (p[i] * kPrime3), 11) * kPrime1;
    h ^= h >> 33;
    h *= kPrime2;
    h ^= h >> 29;
    h *= kPrime3;
    h ^= h >> 32;
    return h;
}

} // namespace engine
