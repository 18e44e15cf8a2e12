/*
 * Plays many sounds at once by summing them into one 16-bit output. start places a sound on a
 * channel and returns its voice; the control calls look that voice up with find and change only
 * the state or target volume. mix does the rest: it moves each gain towards its target, pulls
 * frames through fill and marks finished channels Idle. Their samples and streams are released by
 * a later start, so mix frees nothing.
 */
#include "engine/audio/AudioMixer.h"

#include "engine/audio/WavStream.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// Serial 3 on channel 5 is voice 3 * 1024 + 5 = 3077. Serials stay below 2^20, so a voice fits in
// 30 bits and is never negative, leaving -1 free to mean none.
constexpr int kChannelBits = 10; // voice = serial << 10 | channel
constexpr int kChannelMask = (1 << kChannelBits) - 1;
constexpr unsigned kSerialLimit = 1u << 20;
static_assert(AudioMixer::kMaxChannels <= kChannelMask + 1);
constexpr float kRampStep = 1.f / static_cast<float>(AudioMixer::kRampFrames);
} // namespace

// reserved_ is limited by the size of channels_, which must therefore be declared first. At least
// one channel is always left unreserved.
AudioMixer::AudioMixer(int channels, int reserved)
    : channels_(static_cast<std::size_t>(std::clamp(channels, 2, kMaxChannels))),
      reserved_(std::clamp(reserved, 0, this->channels() - 1)) {}

AudioMixer::~AudioMixer() = default;

int AudioMixer::play(Samples samples, bool loop, float volume, int channel) {
    Channel c;
    c.samples = std::move(samples);
    c.loop = loop;
    c.volume = std::clamp(volume, 0.f, 1.f);
    return start(std::move(c), channel);
}

int AudioMixer::play(std::unique_ptr<WavStream> stream, bool loop, float volume, int channel) {
    Channel c;
    c.stream = std::move(stream);
    c.loop = loop;
    c.volume = std::clamp(volume, 0.f, 1.f);
    return start(std::move(c), channel);
}

int AudioMixer::start(Channel&& sound, int channel) {
    // Sounds that have ended give back their samples and files here, on the caller's thread.
    for (Channel& c : channels_)
        if (c.state == State::Idle && (c.samples || c.stream)) c = Channel{};
    if (channel < 0) {
        channel = freeChannel();
        if (channel < 0) return -1;
    } else if (channel >= channels()) {
        return -1;
    } else {
        fadeOut(channel);
    }
    // Runs from 1 to 2^20 - 1 and then back to 1. Zero is skipped, as it marks a channel that was
    // never played.
    serial_ = serial_ % (kSerialLimit - 1) + 1;
    sound.serial = serial_;
    sound.state = State::Playing;
    // Starting at the full volume means no fade-in, so the attack of a sound is kept.
    sound.gain = sound.volume;
    channels_[static_cast<std::size_t>(channel)] = std::move(sound);
    return static_cast<int>((serial_ << kChannelBits) | static_cast<unsigned>(channel));
}

int AudioMixer::freeChannel() {
    for (int i = reserved_; i < channels(); ++i)
        if (channels_[static_cast<std::size_t>(i)].state == State::Idle) return i;
    if (channels() >= kMaxChannels) return -1;
    const int first = channels();
    // Growing may move the channels, so no Channel pointer or reference may be held across this
    // call. With 8 busy channels there are then 16, and 8 is returned.
    channels_.resize(static_cast<std::size_t>(std::min(first * 2, kMaxChannels)));
    return first;
}

void AudioMixer::fadeOut(int channel) {
    Channel& c = channels_[static_cast<std::size_t>(channel)];
    // Nothing is audible here, for instance after a pause has faded out, so no tail is needed.
    if (c.state == State::Idle || c.gain <= 0.f) {
        c = Channel{};
        return;
    }
    // The sound fades out on a free channel (cut at once when there is none).
    for (int i = reserved_; i < channels(); ++i) {
        Channel& tail = channels_[static_cast<std::size_t>(i)];
        if (i != channel && tail.state == State::Idle) {
            tail = std::move(c);
            // The tail keeps its old serial, but find ignores Stopping channels, so the old voice
            // already reads as finished.
            tail.state = State::Stopping;
            break;
        }
    }
    c = Channel{};
}

AudioMixer::Channel* AudioMixer::find(int voice) {
    return const_cast<Channel*>(static_cast<const AudioMixer*>(this)->find(voice));
}

const AudioMixer::Channel* AudioMixer::find(int voice) const {
    if (voice < 0) return nullptr;
    const int ch = voice & kChannelMask;
    const unsigned serial = static_cast<unsigned>(voice) >> kChannelBits;
    if (ch >= channels()) return nullptr;
    const Channel& c = channels_[static_cast<std::size_t>(ch)];
    // A stopping sound is not live, so a resume or volume change after stop cannot bring it back.
    const bool live = c.state == State::Playing || c.state == State::Paused;
    return live && c.serial == serial ? &c : nullptr;
}

void AudioMixer::stop(int voice) {
    if (Channel* c = find(voice)) c->state = State::Stopping;
}

void AudioMixer::pause(int voice) {
    if (Channel* c = find(voice); c && c->state == State::Playing) c->state = State::Paused;
}

void AudioMixer::resume(int voice) {
    if (Channel* c = find(voice); c && c->state == State::Paused) c->state = State::Playing;
}

void AudioMixer::setVolume(int voice, float volume) {
    if (Channel* c = find(voice)) c->volume = std::clamp(volume, 0.f, 1.f);
}

bool AudioMixer::isPlaying(int voice) const {
    return find(voice) != nullptr;
}

void AudioMixer::stopAll() {
    for (Channel& c : channels_)
        if (c.state != State::Idle) c.state = State::Stopping;
}

int AudioMixer::fill(Channel& c, std::int16_t* to, int frames) {
    int got = 0;
    // Set after a rewind and cleared once frames arrive. Two empty reads in a row end the loop,
    // which would otherwise spin forever on an empty looping sound.
    bool rewound = false;
    while (got < frames) {
        int n = 0;
        if (c.stream) {
            n = c.stream->read(to + got, frames - got);
        } else if (c.samples) {
            const std::vector<std::int16_t>& s = *c.samples;
            // A looping sound of 100 samples asked for 512 frames is copied five times whole, then
            // 12 samples, leaving position at 12.
            const std::size_t left = s.size() - std::min(c.position, s.size());
            n = static_cast<int>(std::min<std::size_t>(left, static_cast<std::size_t>(frames - got)));
            std::copy_n(s.begin() + static_cast<std::ptrdiff_t>(std::min(c.position, s.size())), n, to + got);
            c.position += static_cast<std::size_t>(n);
        }
        got += n;
        if (n > 0) rewound = false;
        if (got == frames) break;
        // The end of the sound: again from its start when it loops (not when it holds
        // nothing at all).
        if (!c.loop || rewound) break;
        if (c.stream && !c.stream->rewind()) break;
        c.position = 0;
        rewound = true;
    }
    return got;
}

void AudioMixer::mix(std::int16_t* out, int frames) {
    for (int done = 0; done < frames;) {
        const int n = std::min(kBlock, frames - done);
        std::fill(sum_, sum_ + n, 0.f);
        for (Channel& c : channels_) {
            if (c.state == State::Idle) continue;
            const float target = c.state == State::Playing ? c.volume : 0.f;
            if (target == 0.f && c.gain <= 0.f) {
                // Held where the pause faded out; a stopped sound is done.
                c.gain = 0.f;
                if (c.state == State::Stopping) c.state = State::Idle;
                // A sound playing at volume 0 goes on, so it keeps its place in time while silent.
                if (c.state != State::Playing) continue;
            }
            // Fading to silence for a pause or a stop reads only the frames of the fade.
            const bool fading = c.state != State::Playing;
            // The frames left until silence: a gain of 0.5 takes 64. The small subtraction keeps a
            // rounding error from adding one more.
            const int fade = fading ? static_cast<int>(std::ceil(c.gain / kRampStep - 1e-4f)) : 0;
            const int want = fading ? std::min(n, fade) : n;
            const int got = fill(c, read_, want);
            float gain = c.gain;
            for (int i = 0; i < got; ++i) {
                if (gain < target)
                    gain = std::min(target, gain + kRampStep);
                else if (gain > target)
                    gain = std::max(target, gain - kRampStep);
                sum_[i] += static_cast<float>(read_[i]) * gain;
            }
            // Set to exactly 0 once the fade is complete, so no rounding remainder is left for the
            // next block.
            c.gain = fading && got == fade ? 0.f : gain;
            // A sound that does not loop ends in the block that uses its last frame, rather than
            // after an empty read in the next one.
            const bool ended = got < want || (!c.loop && (c.stream    ? c.stream->atEnd()
                                                          : c.samples ? c.position >= c.samples->size()
                                                                      : true));
            if (ended || (c.state == State::Stopping && c.gain <= 0.f)) c.state = State::Idle; // or faded out
        }
        // Clamping comes after all channels are summed: two samples of 30000 give 60000, written
        // as 32767.
        for (int i = 0; i < n; ++i)
            out[done + i] = static_cast<std::int16_t>(std::clamp(std::lround(sum_[i]), -32768l, 32767l));
        done += n;
    }
}

} // namespace engine
