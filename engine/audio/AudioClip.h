#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace engine {

// A sound (shared asset): "AudioClips/Ready" -> AudioClips/Ready.wav or .ogg. Loading reads
// the file's header for its format and length; the SDL_mixer backend decodes an effect's
// samples on first play and streams music from the file. Works without an audio device.
class AudioClip {
public:
    AudioClip() = default;
    AudioClip(std::string name, float lengthSeconds, int frequency = 44100, int channels = 2);

    // Reads the header of a WAV (PCM or float) or Ogg Vorbis file. nullptr, with a logged
    // message naming the file, when it is missing, truncated or of another format.
    static std::shared_ptr<AudioClip> loadFile(const std::filesystem::path& file, const std::string& name);

    const std::string& name() const { return name_; }
    float length() const { return length_; }
    int frequency() const { return frequency_; }
    int channels() const { return channels_; }
    // Sample frames (one value per channel each).
    std::int64_t samples() const { return samples_; }
    const std::filesystem::path& file() const { return file_; }

    // Backend data, made on first play: the decoded samples of an effect, the open stream
    // of music.
    std::shared_ptr<void> decoded;
    std::shared_ptr<void> stream;

private:
    std::string name_;
    float length_ = 0.f;
    int frequency_ = 44100;
    int channels_ = 2;
    std::int64_t samples_ = 0;
    std::filesystem::path file_;
};

} // namespace engine
