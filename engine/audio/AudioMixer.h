#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class WavStream;

// The game's sound mixer, apart from any device: channels each playing one sound (samples
// held in memory, or a WavStream read as it plays), mixed into blocks of 16-bit mono samples
// at kRate, clamped. The device backend calls mix() from the audio thread and everything
// else from the main thread with the device locked; nothing here is thread-safe by itself.
//
// A play returns a voice number (-1 when none): the channel with the serial of that play, so
// a voice whose channel has since ended or gone to another sound reads finished, and calls
// with it do nothing. The first `reserved` channels are taken only when asked for by number
// (music has channel 0). When every other channel is busy there are twice as many, up to
// kMaxChannels. A stop, a pause and a volume change fade over kRampFrames, so a sound never
// breaks off mid-wave; a sound cut from a channel that another takes fades out on a free one.
class AudioMixer {
public:
    // The format of every clip the game makes, and of the mix.
    static constexpr int kRate = 22050;
    static constexpr int kChannels = 1;
    static constexpr int kRampFrames = 128; // about 6 ms
    static constexpr int kMaxChannels = 1024;
    using Samples = std::shared_ptr<const std::vector<std::int16_t>>;

    AudioMixer(int channels, int reserved);
    ~AudioMixer();
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    int channels() const { return static_cast<int>(channels_.size()); }

    // Plays on `channel` (a reserved one, replacing what plays there) or, with -1, on the
    // first free channel past the reserved ones.
    int play(Samples samples, bool loop, float volume, int channel = -1);
    int play(std::unique_ptr<WavStream> stream, bool loop, float volume, int channel = -1);
    void stop(int voice);
    void pause(int voice);
    void resume(int voice);
    void setVolume(int voice, float volume);
    // True from play until the sound ends or is stopped, paused or not.
    bool isPlaying(int voice) const;
    // Fades out every sound.
    void stopAll();

    // The next `frames` frames of the mix.
    void mix(std::int16_t* out, int frames);

private:
    enum class State { Idle, Playing, Paused, Stopping };
    struct Channel {
        Samples samples;
        std::size_t position = 0;
        std::unique_ptr<WavStream> stream;
        bool loop = false;
        float volume = 1.f;
        float gain = 0.f; // what is applied now, moving towards the volume (0 when held)
        State state = State::Idle;
        unsigned serial = 0;
    };
    static constexpr int kBlock = 512; // frames mixed at a time

    int start(Channel&& sound, int channel);
    Channel* find(int voice);
    const Channel* find(int voice) const;
    int freeChannel();
    void fadeOut(int channel);
    // Up to `frames` of the channel's sound into `to`, wrapping when it loops; fewer at its end.
    int fill(Channel& c, std::int16_t* to, int frames);

    std::vector<Channel> channels_;
    int reserved_ = 0;
    unsigned serial_ = 0;
    float sum_[kBlock];
    std::int16_t read_[kBlock];
};

} // namespace engine
