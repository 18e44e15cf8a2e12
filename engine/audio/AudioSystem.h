#pragma once

#include "engine/audio/AudioBackend.h"
#include "engine/core/FrameSystem.h"

#include <cstdint>
#include <memory>

namespace engine {

class Resources;

// Owns the sound output: the game's mixer on a real audio device, or silence for headless runs
// (sources behave the same either way). The app creates one and adds it to the Engine:
//   auto audio = headless ? AudioSystem::createSilent() : AudioSystem::createDevice();
//   engine.addSystem(audio.get());
class AudioSystem : public FrameSystem {
public:
    explicit AudioSystem(std::unique_ptr<AudioBackend> backend);
    ~AudioSystem() override;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    static std::unique_ptr<AudioSystem> createSilent();
    // The game's mixer on the default device; silent (with a logged warning) when none opens.
    static std::unique_ptr<AudioSystem> createDevice();

    // The most recently created system still alive, nullptr when none.
    static AudioSystem* current();

    AudioBackend& backend() { return *backend_; }
    bool silent() const { return backend_->silent(); }
    std::uint32_t id() const { return id_; }

private:
    std::unique_ptr<AudioBackend> backend_;
    std::uint32_t id_;
};

// Registers the audio clip loader ("AudioClips/Ready" -> .wav or .ogg) on a Resources;
// called by registerAudioComponents() and by the AudioSystem's constructor.
void registerAudioLoaders(Resources& resources);

} // namespace engine
