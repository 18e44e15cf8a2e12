/*
 * Checks the WAV clips on disk byte by byte, without an audio library. readWav walks the chunks of
 * a file and either fills in its format, length and loudest sample and sets ok, or returns early
 * with the reason in problem. One test runs it over the .wav files in the AudioClips folder, the
 * other over a fixed list of music tracks that must also last long enough.
 */
#include "GeneratedOutput.h"

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

namespace {
struct Wav {
    bool ok = false;
    std::string problem;
    int channels = 0;
    int rate = 0;
    int bits = 0;
    double seconds = 0;
    double peak = 0;
};

std::uint32_t u32(const std::vector<unsigned char>& b, std::size_t at) {
    // Little-endian: the bytes 44 AC 00 00 (hex) give 68 + 172 * 256 = 44100. The top byte is
    // widened to unsigned first, so that a value of 128 or more is not shifted into the sign bit
    // of an int.
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}

Wav readWav(const std::filesystem::path& path) {
    Wav w;
    std::ifstream in(path, std::ios::binary);
    const std::vector<unsigned char> b((std::istreambuf_iterator<char>(in)),
                                       std::istreambuf_iterator<char>());
    // 44 bytes is the smallest PCM layout: 12 for RIFF/WAVE, 8 + 16 for the format chunk and 8 for
    // the data chunk's header. A file that cannot be opened reads as empty and ends here too.
    if (b.size() < 44 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0) {
        w.problem = "no RIFF/WAVE header";
        return w;
    }
    if (u32(b, 4) != b.size() - 8) {
        w.problem = "RIFF size does not match the file size";
        return w;
    }
    std::size_t at = 12;
    std::size_t dataAt = 0, dataSize = 0;
    int format = 0;
    while (at + 8 <= b.size()) {
        const std::uint32_t size = u32(b, at + 4);
        if (std::memcmp(b.data() + at, "fmt ", 4) == 0 && size >= 16) {
            format = b[at + 8] | (b[at + 9] << 8);
            w.channels = b[at + 10] | (b[at + 11] << 8);
            w.rate = static_cast<int>(u32(b, at + 12));
            w.bits = b[at + 22] | (b[at + 23] << 8);
        } else if (std::memcmp(b.data() + at, "data", 4) == 0) {
            dataAt = at + 8;
            dataSize = size;
        }
        // Chunks start on even offsets, so an odd size is followed by a pad byte: 5 bytes of
        // content advance by 8 + 5 + 1 = 14.
        at += 8 + size + (size & 1);
    }
    if (format != 1 || w.bits != 16 || w.channels < 1) {
        w.problem = "not 16-bit PCM";
        return w;
    }
    if (dataAt == 0 || dataAt + dataSize > b.size()) {
        w.problem = "data chunk missing or truncated";
        return w;
    }
    const std::size_t frames = dataSize / (2u * static_cast<std::size_t>(w.channels));
    w.seconds = static_cast<double>(frames) / w.rate;
    for (std::size_t i = 0; i + 1 < dataSize; i += 2) {
        // The cast restores the sign: 0x8000 becomes -32768, which scales to a peak of exactly
        // 1.0.
        const auto s = static_cast<std::int16_t>(b[dataAt + i] | (b[dataAt + i + 1] << 8));
        w.peak = std::max(w.peak, std::abs(s / 32768.0));
    }
    w.ok = true;
    return w;
}
} // namespace

TEST(AudioOutput, EveryClipIsAValidAudibleWav) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::path(GeneratedOutput::root()) / "AudioClips";
    ASSERT_TRUE(fs::is_directory(dir)) << dir;
    int count = 0;
    for (const auto& entry : fs::directory_iterator(dir)) {
        if (entry.path().extension() != ".wav") continue;
        ++count;
        const Wav w = readWav(entry.path());
        ASSERT_TRUE(w.ok) << entry.path() << ": " << w.problem;
        EXPECT_TRUE(w.rate == 22050 || w.rate == 44100) << entry.path() << " rate " << w.rate;
        EXPECT_GT(w.seconds, 0.03) << entry.path();
        EXPECT_GT(w.peak, 0.1) << entry.path() << " is (nearly) silent";
        EXPECT_LE(w.peak, 1.0) << entry.path();
    }
    // Without a minimum, an empty folder would pass, as the loop body would not run.
    EXPECT_GE(count, 25);
}

TEST(AudioOutput, MusicLoopsLastAtLeastTwentySeconds) {
    namespace fs = std::filesystem;
    for (const char* name : {"BGM_Menu", "BGM_America", "BGM_England", "BGM_India", "BGM_Egypt", "BGM_Russia",
                             "BGM_Australia", "BGM_Frence", "BGM_MiniGame"}) {
        const Wav w =
            readWav(fs::path(GeneratedOutput::root()) / "AudioClips" / (std::string(name) + ".wav"));
        ASSERT_TRUE(w.ok) << name << ": " << w.problem;
        EXPECT_GE(w.seconds, 20.0) << name;
    }
}
