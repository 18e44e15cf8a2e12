#pragma once

namespace engine {

class AudioClip;

// The sound output side of the AudioSystem. Voices are numbered by the backend; -1 means
// none. Sources keep their own play state and clock, so a backend only makes noise.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual bool silent() const = 0;
    // Starts a clip; music goes to the one music voice (replacing what plays there).
    virtual int play(AudioClip& clip, bool loop, float volume, bool music) = 0;
    virtual void stop(int voice) = 0;
    virtual void pause(int voice) = 0;
    virtual void resume(int voice) = 0;
    virtual void setVolume(int voice, float volume) = 0;
    // False once a voice has finished on its own (or was taken by other music).
    virtual bool isVoicePlaying(int voice) const = 0;
};

} // namespace engine
