/*
 * Feeds an SDL audio device from a mixer that two threads share. open() starts the device, whose
 * audio thread then calls callback() for each block, while calls from the game change the mixer
 * inside locked(). Opening and decoding files is done before the lock is taken, so the audio
 * thread does not wait for that work. A voice number comes from the mixer, and -1 tells the caller
 * that nothing was started.
 */
#include "engine/audio/DeviceAudioBackend.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/WavStream.h"
#include "engine/core/Log.h"
#include "engine/core/SdlLibrary.h"

namespace engine {

// The guard's destructor unlocks after the result of f has been built, and also if f throws, so
// the device is not left locked on either path.
template <typename F> auto DeviceAudioBackend::locked(F&& f) const {
    sdl_->LockAudioDevice(device_);
    struct Unlock {
        const DeviceAudioBackend* b;
        ~Unlock() { b->sdl_->UnlockAudioDevice(b->device_); }
    } unlock{this};
    return f();
}

DeviceAudioBackend::DeviceAudioBackend() : mixer_(kChannels, 1) {}

std::unique_ptr<DeviceAudioBackend> DeviceAudioBackend::open() {
    std::string error;
    const SdlLibrary* sdl = SdlLibrary::get(error);
    if (sdl == nullptr) {
        Log::warning("audio: " + error + "; running silent");
        return nullptr;
    }
    if (sdl->InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::warning(std::string("audio: no audio device, running silent: ") + sdl->GetError());
        return nullptr;
    }
    std::unique_ptr<DeviceAudioBackend> b(new DeviceAudioBackend());
    b->sdl_ = sdl;
    SDL_AudioSpec want{};
    want.freq = AudioMixer::kRate;
    want.format = AUDIO_S16SYS;
    want.channels = AudioMixer::kChannels;
    want.samples = kBlockFrames;
    want.callback = &DeviceAudioBackend::callback;
    // SDL keeps this raw pointer until the device is closed. The object lives on the heap, so
    // returning the unique_ptr does not change its address.
    want.userdata = b.get();
    SDL_AudioSpec have{};
    // No changes allowed: SDL converts the mix to the device's own format.
    b->device_ = sdl->OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (b->device_ == 0) {
        Log::warning(std::string("audio: cannot open the audio device, running silent: ") + sdl->GetError());
        sdl->QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    // SDL opens a device paused, so the callback starts running from here on, when the object is
    // fully set up.
    sdl->PauseAudioDevice(b->device_, 0);
    return b;
}

DeviceAudioBackend::~DeviceAudioBackend() {
    // Closing the device waits for the audio thread, which never runs again.
    sdl_->CloseAudioDevice(device_);
    sdl_->QuitSubSystem(SDL_INIT_AUDIO);
}

void DeviceAudioBackend::callback(void* self, Uint8* stream, int bytes) {
    auto* b = static_cast<DeviceAudioBackend*>(self);
    // Converts bytes to frames: a mono block of 512 frames arrives as 1024 bytes, and 1024 / 2 / 1
    // gives 512 again.
    b->mixer_.mix(reinterpret_cast<std::int16_t*>(stream),
                  bytes / static_cast<int>(sizeof(std::int16_t)) / AudioMixer::kChannels);
}

// clip.decoded is set even when reading fails. The empty vector then marks the clip as tried, so
// later plays return false without reading the file or logging again.
bool DeviceAudioBackend::decode(AudioClip& clip) {
    if (!clip.decoded) {
        std::string why;
        auto samples = std::make_shared<const std::vector<std::int16_t>>(WavStream::readAll(clip, sdl_, why));
        if (!why.empty() && samples->empty())
            Log::error("audio clip '" + clip.name() + "': cannot read " + clip.file().string() + ": " + why);
        else if (!why.empty())
            Log::error("audio clip '" + clip.name() + "': " + clip.file().string() + ": " + why +
                       "; it plays what could be read");
        clip.decoded = std::move(samples);
    }
    return !clip.decoded->empty();
}

int DeviceAudioBackend::play(AudioClip& clip, bool loop, float volume, bool music) {
    if (music) {
        // Read a block at a time in the audio thread as it plays.
        std::string why;
        // Opened outside the lock, so a slow disk holds up this call and not the audio thread.
        std::unique_ptr<WavStream> stream = WavStream::open(clip, sdl_, why);
        if (!stream) {
            Log::warning("audio: cannot play '" + clip.name() + "' (" + clip.file().string() + "): " + why);
            return -1;
        }
        return locked([&] { return mixer_.play(std::move(stream), loop, volume, kMusicChannel); });
    }
    if (!decode(clip)) return -1;
    const int voice = locked([&] { return mixer_.play(clip.decoded, loop, volume); });
    // Logged after the lock is released, so writing the message cannot delay the mix.
    if (voice < 0) Log::warning("audio: cannot play '" + clip.name() + "': every channel is busy");
    return voice;
}

void DeviceAudioBackend::stop(int voice) {
    locked([&] { mixer_.stop(voice); });
}

void DeviceAudioBackend::pause(int voice) {
    locked([&] { mixer_.pause(voice); });
}

void DeviceAudioBackend::resume(int voice) {
    locked([&] { mixer_.resume(voice); });
}

void DeviceAudioBackend::setVolume(int voice, float volume) {
    locked([&] { mixer_.setVolume(voice, volume); });
}

bool DeviceAudioBackend::isVoicePlaying(int voice) const {
    // Reading needs the lock as well, since the audio thread may be inside mix() at this moment.
    return locked([&] { return mixer_.isPlaying(voice); });
}

} // namespace engine
