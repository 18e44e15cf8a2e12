#pragma once

#include "engine/audio/AudioBackend.h"

namespace engine {

// Headless sound: plays nothing; sources keep their state and clocks all the same.
class SilentAudioBackend final : public AudioBackend {
public:
    bool silent() const override { return true; }
    int play(AudioClip&, bool, float, bool) override { return -1; }
    void stop(int) override {}
    void pause(int) override {}
    void resume(int) override {}
    void setVolume(int, float) override {}
    bool isVoicePlaying(int) const override { return true; }
};

} // namespace engine
