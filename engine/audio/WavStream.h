#pragma once

#include <SDL_audio.h>

#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioClip;
class VorbisDecoder;
struct SdlLibrary;

// Reads a clip's samples from its file a block at a time, in the mixer's format
// (AudioMixer::kRate, mono, 16-bit): a WAV file's bytes as they are, an Ogg Vorbis file's
// through its decoder (VorbisDecoder). Samples already in that format are passed on as they
// are; any other (rate, channels, 8/24/32-bit or float samples) goes through SDL's audio
// stream converter, so `sdl` is needed only then. Music plays from one of these in the audio
// thread; an effect is read whole on the main thread (readAll).
class WavStream {
public:
    // nullptr with the reason in `why` when the file cannot be opened or decoded.
    static std::unique_ptr<WavStream> open(const AudioClip& clip, const SdlLibrary* sdl, std::string& why);
    // The whole clip in the mixer's format; empty with the reason in `why` when it cannot be
    // read. An Ogg clip damaged part of the way gives what could be decoded, with what was
    // wrong in `why`.
    static std::vector<std::int16_t> readAll(const AudioClip& clip, const SdlLibrary* sdl, std::string& why);
    ~WavStream();
    WavStream(const WavStream&) = delete;
    WavStream& operator=(const WavStream&) = delete;

    // Up to `frames` frames into `out`; fewer only at the end of the clip (or of what the
    // file still holds), 0 there.
    int read(std::int16_t* out, int frames);
    // True once every frame has been read.
    bool atEnd() const;
    // Back to the clip's first sample; false when the file can no longer be read.
    bool rewind();

private:
    WavStream() = default;
    // Raw sample bytes from the file or the decoder (whole frames, at most `bytes`); 0 at the end.
    std::size_t readRaw(std::uint8_t* to, std::size_t bytes);
    int readConverted(std::int16_t* out, int frames);
    // Gives the converter the end of the clip.
    void finishConversion();

    std::ifstream in_;
    std::unique_ptr<VorbisDecoder> vorbis_; // an Ogg clip's decoder (the file is not read here)
    std::uint64_t begin_ = 0;               // the samples' offset in the file
    std::uint64_t bytes_ = 0;               // the samples' size
    std::uint64_t left_ = 0;                // bytes not yet read
    std::size_t frameBytes_ = 0;
    int bits_ = 16;
    const SdlLibrary* sdl_ = nullptr;
    SDL_AudioStream* convert_ = nullptr; // nullptr when the clip is in the mixer's format
    bool flushed_ = false;               // the converter has had the last sample
    int sourceRate_ = 0;                 // the clip's rate, when converted
    std::size_t sourceBytes_ = 0;        // one frame as the converter takes it
    std::int64_t putFrames_ = 0;         // frames given to the converter
    std::int64_t givenFrames_ = 0;       // frames read out of it
    std::int64_t endFrames_ = 0;         // the converted clip's length, once flushed
    std::vector<std::uint8_t> raw_;      // one block of the file's bytes
    std::vector<std::int32_t> wide_;     // 24-bit samples widened for the converter
};

} // namespace engine
