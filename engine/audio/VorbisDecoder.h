#pragma once

#include "engine/audio/VorbisLibrary.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace engine {

// Decodes an Ogg Vorbis file into 16-bit samples in the machine's byte order, its channels
// interleaved, through libvorbisfile (loaded at run time on the first open). WavStream reads
// an Ogg clip through one of these as it reads a WAV file's bytes.
class VorbisDecoder {
public:
    // nullptr with the reason in `why` (naming the library when it cannot be loaded) when
    // the file cannot be opened or is not a Vorbis stream.
    static std::unique_ptr<VorbisDecoder> open(const std::filesystem::path& file, std::string& why);
    ~VorbisDecoder();
    VorbisDecoder(const VorbisDecoder&) = delete;
    VorbisDecoder& operator=(const VorbisDecoder&) = delete;

    int rate() const { return rate_; }
    int channels() const { return channels_; }
    // Up to `bytes` of samples (whole frames); fewer only at the end of the stream or where
    // it is damaged past decoding, 0 there.
    std::size_t read(std::uint8_t* to, std::size_t bytes);
    bool atEnd() const { return ended_; }
    // Frames decoded since the start (or the last rewind).
    std::int64_t frames() const { return frames_; }
    // Back to the first sample; false when the file can no longer be read.
    bool rewind();
    // The first thing found wrong with the stream while decoding (a skipped gap, a damaged
    // page); empty while all is well.
    const std::string& damage() const { return damage_; }

private:
    VorbisDecoder() = default;
    void damaged(const std::string& what);

    const VorbisLibrary* lib_ = nullptr;
    OggVorbis_File file_{}; // holds pointers into itself: the decoder never moves
    int rate_ = 0;
    int channels_ = 0;
    int link_ = 0; // the chained stream being read
    std::int64_t frames_ = 0;
    bool ended_ = false;
    std::string damage_;
};

} // namespace engine
