#pragma once

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioMixer.h"

#include <SDL_audio.h>

#include <memory>

namespace engine {

struct SdlLibrary;

// Sound on SDL2's default audio device through the game's own mixer (AudioMixer), which SDL's
// audio thread asks for each block of the mix. The device runs at the mixer's format
// (AudioMixer::kRate, mono, 16-bit) and SDL converts to what the device wants in that thread.
// An effect is read whole on its first play and kept with its clip; music streams from its
// file on channel 0, which effects never take. Every call locks the device while it changes
// the mixer, so the audio thread never sees a half-made change.
class DeviceAudioBackend final : public AudioBackend {
public:
    // Channels for effects at the start (more when all are busy), and the music's.
    static constexpr int kChannels = 32;
    static constexpr int kMusicChannel = 0;

    // nullptr (with a logged reason) when no audio device can be opened.
    static std::unique_ptr<DeviceAudioBackend> open();
    ~DeviceAudioBackend() override;

    bool silent() const override { return false; }
    int play(AudioClip& clip, bool loop, float volume, bool music) override;
    void stop(int voice) override;
    void pause(int voice) override;
    void resume(int voice) override;
    void setVolume(int voice, float volume) override;
    bool isVoicePlaying(int voice) const override;

private:
    DeviceAudioBackend();
    static void callback(void* self, Uint8* stream, int bytes);
    // The clip's samples, read on its first play; false (said once) when it cannot be read.
    bool decode(AudioClip& clip);

    // Runs `f` with the device locked (the audio thread waits until it returns).
    template <typename F> auto locked(F&& f) const;

    static constexpr int kBlockFrames = 512; // 23 ms a block
    const SdlLibrary* sdl_ = nullptr;
    SDL_AudioDeviceID device_ = 0;
    AudioMixer mixer_;
};

} // namespace engine
