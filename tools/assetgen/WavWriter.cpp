/*
 * Packs float samples into a complete WAV image in memory, then writes it to disk in one go.
 * Multi-byte numbers are split with shifts, low byte first, so the result does not depend on the
 * machine's byte order.
 */
#include "WavWriter.h"

#include "AssetError.h"

#include <algorithm>
#include <cmath>
#include <fstream>

namespace {
void put32(std::vector<std::uint8_t>& o, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        o.push_back(static_cast<std::uint8_t>((v >> (8 * i)) & 0xff));
}
void put16(std::vector<std::uint8_t>& o, std::uint16_t v) {
    o.push_back(static_cast<std::uint8_t>(v & 0xff));
    o.push_back(static_cast<std::uint8_t>(v >> 8));
}
void tag(std::vector<std::uint8_t>& o, const char* t) {
    for (int i = 0; i < 4; ++i)
        o.push_back(static_cast<std::uint8_t>(t[i]));
}
} // namespace

std::vector<std::uint8_t> WavWriter::encode(const AudioBuffer& b) {
    const auto dataBytes = static_cast<std::uint32_t>(b.size() * 2);
    std::vector<std::uint8_t> o;
    o.reserve(44 + dataBytes);
    tag(o, "RIFF");
    // The RIFF size leaves out its own first 8 bytes: 44 header bytes minus 8 is 36.
    put32(o, 36 + dataBytes);
    tag(o, "WAVE");
    tag(o, "fmt ");
    put32(o, 16);
    put16(o, 1); // PCM
    put16(o, 1); // mono
    put32(o, static_cast<std::uint32_t>(b.sampleRate()));
    put32(o, static_cast<std::uint32_t>(b.sampleRate()) * 2);
    put16(o, 2);
    put16(o, 16);
    tag(o, "data");
    put32(o, dataBytes);
    for (float s : b.samples()) {
        // Clamping first keeps loud samples from wrapping round: 1.5 becomes 32767, and -1.0
        // becomes -32767.
        const auto v = static_cast<std::int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f));
        put16(o, static_cast<std::uint16_t>(v));
    }
    return o;
}

void WavWriter::write(const std::string& path, const AudioBuffer& b) {
    const std::vector<std::uint8_t> bytes = encode(b);
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Also catches a failed open, since writing to an unopened stream fails.
    if (!out) throw AssetError("cannot write WAV \"" + path + "\"");
}
