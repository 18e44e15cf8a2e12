#pragma once

#include "engine/audio/AudioBackend.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

struct MixerLibrary;
struct SdlLibrary;

// Sound through SDL2_mixer (loaded when the device opens): one mixer channel per playing source (more
// channels are allocated when all are busy), channel 0 reserved for music.
class MixerAudioBackend final : public AudioBackend {
public:
    // nullptr (with a logged reason) when no audio device can be opened.
    static std::unique_ptr<MixerAudioBackend> open();
    ~MixerAudioBackend() override;

    bool silent() const override { return false; }
    int play(AudioClip& clip, bool loop, float volume, bool music) override;
    void stop(int voice) override;
    void pause(int voice) override;
    void resume(int voice) override;
    void setVolume(int voice, float volume) override;
    bool isVoicePlaying(int voice) const override;

private:
    MixerAudioBackend() = default;
    bool decode(AudioClip& clip);
    static constexpr int kMusicChannel = 0;
    const MixerLibrary* mix_ = nullptr;
    const SdlLibrary* sdl_ = nullptr;
    int channels_ = 0;
    // What each channel last started, so a voice taken over by a later sound reads finished.
    std::vector<unsigned> started_;
    unsigned serial_ = 0;
};

} // namespace engine
