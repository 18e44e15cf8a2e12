#include "engine/audio/MixerAudioBackend.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/MixerLibrary.h"
#include "engine/core/Log.h"
#include "engine/core/SdlLibrary.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
constexpr int kChannelBits = 10; // voice = serial << 10 | channel
constexpr int kChannelMask = (1 << kChannelBits) - 1;
constexpr unsigned kSerialLimit = 1u << 20;
int toMixVolume(float v) {
    return static_cast<int>(std::lround(std::clamp(v, 0.f, 1.f) * MIX_MAX_VOLUME));
}
} // namespace

std::unique_ptr<MixerAudioBackend> MixerAudioBackend::open() {
    std::string error;
    const MixerLibrary* mix = MixerLibrary::get(error);
    if (mix == nullptr) {
        Log::warning("audio: " + error + "; running silent");
        return nullptr;
    }
    const SdlLibrary* sdl = SdlLibrary::get(error);
    if (sdl == nullptr) {
        Log::warning("audio: " + error + "; running silent");
        return nullptr;
    }
    if (sdl->InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::warning(std::string("audio: no audio device, running silent: ") + sdl->GetError());
        return nullptr;
    }
    mix->Init(MIX_INIT_OGG);
    // The mixer runs at the format of the game's clips, so a clip is played as it is read
    // (never converted in full on the main thread); SDL converts the mixed sound to what
    // the device wants in its own audio thread.
    if (mix->OpenAudioDevice(kMixRate, AUDIO_S16SYS, kMixChannels, kMixChunk, nullptr, 0) != 0) {
        Log::warning(std::string("audio: cannot open the audio device, running silent: ") + sdl->GetError());
        sdl->QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    std::unique_ptr<MixerAudioBackend> b(new MixerAudioBackend());
    b->mix_ = mix;
    b->sdl_ = sdl;
    b->channels_ = mix->AllocateChannels(32);
    mix->ReserveChannels(1); // channel 0: music's voice number (music itself streams)
    b->started_.assign(static_cast<std::size_t>(b->channels_), 0);
    return b;
}

MixerAudioBackend::~MixerAudioBackend() {
    mix_->HaltChannel(-1);
    mix_->HaltMusic();
    mix_->CloseAudio();
    mix_->Quit();
    sdl_->QuitSubSystem(SDL_INIT_AUDIO);
}

bool MixerAudioBackend::decode(AudioClip& clip) {
    if (clip.decoded) return true;
    if (clip.file().empty()) return false;
    Mix_Chunk* chunk = mix_->LoadWAV(clip.file().string().c_str());
    if (!chunk) {
        Log::error("audio clip '" + clip.name() + "': cannot decode " + clip.file().string() + ": " +
                   sdl_->GetError());
        return false;
    }
    // A clip converted to the device's format (rate, channels) is left in the buffer the
    // conversion needed, several times the samples it holds: keep only the samples.
    if (chunk->allocated && chunk->abuf && chunk->alen > 0)
        if (void* fitted = sdl_->realloc(chunk->abuf, chunk->alen)) chunk->abuf = static_cast<Uint8*>(fitted);
    // Freeing a chunk halts the channels playing it; after the mixer has closed it just
    // frees the samples.
    clip.decoded = std::shared_ptr<void>(
        chunk, [freeChunk = mix_->FreeChunk](void* c) { freeChunk(static_cast<Mix_Chunk*>(c)); });
    return true;
}

bool MixerAudioBackend::openStream(AudioClip& clip) {
    if (clip.stream) return true;
    if (clip.file().empty()) return false;
    Mix_Music* music = mix_->LoadMUS(clip.file().string().c_str());
    if (!music) {
        Log::warning("audio clip '" + clip.name() + "': " + clip.file().string() +
                     " cannot be streamed, reading it whole: " + sdl_->GetError());
        return false;
    }
    // Freeing the stream halts it when it plays.
    clip.stream = std::shared_ptr<void>(
        music, [freeMusic = mix_->FreeMusic](void* m) { freeMusic(static_cast<Mix_Music*>(m)); });
    return true;
}

int MixerAudioBackend::playMusic(AudioClip& clip, bool loop, float volume) {
    stopMusicVoice();
    if (openStream(clip)) {
        // Read and converted as it plays, a block at a time in the audio thread.
        mix_->VolumeMusic(toMixVolume(volume));
        if (mix_->PlayMusic(static_cast<Mix_Music*>(clip.stream.get()), loop ? -1 : 0) != 0) {
            Log::warning("audio: cannot play '" + clip.name() + "': " + sdl_->GetError());
            return -1;
        }
        musicStreams_ = true;
        return newVoice(kMusicChannel);
    }
    // A file the music reader refuses may still be read whole, as an effect is.
    if (!decode(clip)) return -1;
    mix_->Volume(kMusicChannel, toMixVolume(volume));
    if (mix_->PlayChannel(kMusicChannel, static_cast<Mix_Chunk*>(clip.decoded.get()), loop ? -1 : 0) < 0) {
        Log::warning("audio: cannot play '" + clip.name() + "': " + sdl_->GetError());
        return -1;
    }
    musicStreams_ = false;
    return newVoice(kMusicChannel);
}

void MixerAudioBackend::stopMusicVoice() {
    if (musicStreams_)
        mix_->HaltMusic();
    else
        mix_->HaltChannel(kMusicChannel);
}

int MixerAudioBackend::newVoice(int ch) {
    serial_ = (serial_ + 1) % kSerialLimit;
    started_[static_cast<std::size_t>(ch)] = serial_;
    return static_cast<int>((serial_ << kChannelBits) | static_cast<unsigned>(ch));
}

int MixerAudioBackend::play(AudioClip& clip, bool loop, float volume, bool music) {
    if (music) return playMusic(clip, loop, volume);
    if (!decode(clip)) return -1;
    auto* chunk = static_cast<Mix_Chunk*>(clip.decoded.get());
    int ch = mix_->PlayChannel(-1, chunk, loop ? -1 : 0);
    if (ch < 0) {
        // Every channel is busy: make more.
        channels_ = mix_->AllocateChannels(channels_ * 2);
        started_.resize(static_cast<std::size_t>(channels_), 0);
        ch = mix_->PlayChannel(-1, chunk, loop ? -1 : 0);
    }
    if (ch < 0 || ch > kChannelMask) {
        Log::warning("audio: cannot play '" + clip.name() + "': " + sdl_->GetError());
        return -1;
    }
    mix_->Volume(ch, toMixVolume(volume));
    return newVoice(ch);
}

namespace {
bool split(int voice, const std::vector<unsigned>& started, int& ch) {
    if (voice < 0) return false;
    ch = voice & kChannelMask;
    unsigned serial = static_cast<unsigned>(voice) >> kChannelBits;
    return ch < static_cast<int>(started.size()) && started[static_cast<std::size_t>(ch)] == serial;
}
} // namespace

void MixerAudioBackend::stop(int voice) {
    int ch;
    if (split(voice, started_, ch)) {
        if (streamed(ch))
            mix_->HaltMusic();
        else
            mix_->HaltChannel(ch);
        started_[static_cast<std::size_t>(ch)] = kSerialLimit; // matches no voice
    }
}

void MixerAudioBackend::pause(int voice) {
    int ch;
    if (!split(voice, started_, ch)) return;
    if (streamed(ch))
        mix_->PauseMusic();
    else
        mix_->Pause(ch);
}

void MixerAudioBackend::resume(int voice) {
    int ch;
    if (!split(voice, started_, ch)) return;
    if (streamed(ch))
        mix_->ResumeMusic();
    else
        mix_->Resume(ch);
}

void MixerAudioBackend::setVolume(int voice, float volume) {
    int ch;
    if (!split(voice, started_, ch)) return;
    if (streamed(ch))
        mix_->VolumeMusic(toMixVolume(volume));
    else
        mix_->Volume(ch, toMixVolume(volume));
}

bool MixerAudioBackend::isVoicePlaying(int voice) const {
    int ch;
    if (!split(voice, started_, ch)) return false;
    return (streamed(ch) ? mix_->PlayingMusic() : mix_->Playing(ch)) != 0;
}

} // namespace engine
