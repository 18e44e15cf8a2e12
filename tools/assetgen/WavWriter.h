#pragma once

#include "AudioBuffer.h"

#include <cstdint>
#include <string>
#include <vector>

// Writes mono 16-bit PCM WAV files.
class WavWriter {
public:
    static std::vector<std::uint8_t> encode(const AudioBuffer& buffer);
    // Throws AssetError when the file cannot be written.
    static void write(const std::string& path, const AudioBuffer& buffer);
};
