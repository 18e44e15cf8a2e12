#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// A sound (shared asset): "AudioClips/Ready" -> AudioClips/Ready.wav or .ogg. Loading reads
// the file's header for its format and length; the device backend reads an effect's samples
// whole on first play and streams music from the file (WavStream; an Ogg Vorbis clip is
// decoded by libvorbisfile, loaded only then). Works without an audio device.
class AudioClip {
public:
    enum class Encoding { Pcm, Float, Vorbis };

    AudioClip() = default;
    AudioClip(std::string name, float lengthSeconds, int frequency = 44100, int channels = 2);

    // Reads the header of a WAV (PCM of 8 to 32 bits or 32-bit float) or Ogg Vorbis file. nullptr, with a
    // logged message naming the file, when it is missing, truncated or of another format.
    static std::shared_ptr<AudioClip> loadFile(const std::filesystem::path& file, const std::string& name);

    const std::string& name() const { return name_; }
    float length() const { return length_; }
    int frequency() const { return frequency_; }
    int channels() const { return channels_; }
    // Sample frames (one value per channel each).
    std::int64_t samples() const { return samples_; }
    const std::filesystem::path& file() const { return file_; }
    Encoding encoding() const { return encoding_; }
    // Bits of one sample of a WAV clip (8, 16, 24 or 32).
    int sampleBits() const { return sampleBits_; }
    // Where a WAV clip's samples start in its file.
    std::uint64_t dataOffset() const { return dataOffset_; }

    // An effect's samples in the mixer's format, read on its first play (empty when they
    // cannot be read: the clip then plays nothing, and says why once).
    std::shared_ptr<const std::vector<std::int16_t>> decoded;

private:
    std::string name_;
    float length_ = 0.f;
    int frequency_ = 44100;
    int channels_ = 2;
    std::int64_t samples_ = 0;
    std::filesystem::path file_;
    Encoding encoding_ = Encoding::Pcm;
    int sampleBits_ = 16;
    std::uint64_t dataOffset_ = 0;
};

} // namespace engine
