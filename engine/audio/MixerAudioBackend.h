#pragma once

#include "engine/audio/AudioBackend.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

struct MixerLibrary;
struct SdlLibrary;

// Sound through SDL2_mixer (loaded when the device opens): one mixer channel per playing effect (more
// channels are allocated when all are busy), decoded in full on its first play; music streams from
// its file through the mixer's music player (voice numbers of channel 0, which effects never take).
// The mixer runs at the game's clip format (kMixRate, mono) and SDL converts to the device.
class MixerAudioBackend final : public AudioBackend {
public:
    // The format every clip of the game is made in.
    static constexpr int kMixRate = 22050;
    static constexpr int kMixChannels = 1;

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
    bool openStream(AudioClip& clip);
    int playMusic(AudioClip& clip, bool loop, float volume);
    void stopMusicVoice();
    int newVoice(int channel);
    bool streamed(int channel) const { return channel == kMusicChannel && musicStreams_; }

    static constexpr int kMixChunk = 512; // frames a block: 23 ms, as 1024 were at 44.1 kHz
    static constexpr int kMusicChannel = 0;
    const MixerLibrary* mix_ = nullptr;
    const SdlLibrary* sdl_ = nullptr;
    int channels_ = 0;
    // What each channel last started, so a voice taken over by a later sound reads finished.
    std::vector<unsigned> started_;
    unsigned serial_ = 0;
    bool musicStreams_ = true; // else the music voice is channel 0 playing a whole clip
};

} // namespace engine
