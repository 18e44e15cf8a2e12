/*
 * Keeps a source's play state and clock, and drives a backend voice alongside them when there is
 * one. play() asks the current AudioSystem for a voice and stores it with that system's id; later
 * volume, pause and stop calls reach the voice only while that same system is current. update()
 * moves the clock through advance(), which wraps it or ends the source even when no voice was
 * obtained. The enable, disable and destroy hooks go through the same play() and stop().
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/resources/Resources.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// The backend that made a voice, if it is still the running one.
AudioBackend* backendFor(std::uint32_t systemId) {
    AudioSystem* s = AudioSystem::current();
    // Ids start at 1, so a source that has never played, with voiceSystem_ still 0, gets nullptr.
    return s && s->id() == systemId ? &s->backend() : nullptr;
}
} // namespace

AudioSource::~AudioSource() {
    releaseVoice();
}

// Forgets the voice even when its system is no longer current: the number means something only to
// the backend that issued it, and another backend could use it for a different sound.
void AudioSource::releaseVoice() {
    if (voice_ >= 0)
        if (AudioBackend* b = backendFor(voiceSystem_)) b->stop(voice_);
    voice_ = -1;
}

void AudioSource::setClip(std::shared_ptr<AudioClip> clip) {
    if (clip == clip_) return;
    stop();
    clip_ = std::move(clip);
}

void AudioSource::setVolume(float volume) {
    volume_ = std::clamp(volume, 0.f, 1.f);
    if (AudioBackend* b = backendFor(voiceSystem_); b && voice_ >= 0) b->setVolume(voice_, effectiveVolume());
}

void AudioSource::setMute(bool mute) {
    mute_ = mute;
    if (AudioBackend* b = backendFor(voiceSystem_); b && voice_ >= 0) b->setVolume(voice_, effectiveVolume());
}

void AudioSource::play() {
    releaseVoice();
    if (!clip_) {
        playing_ = paused_ = false;
        return;
    }
    playing_ = true;
    paused_ = false;
    time_ = 0.f;
    // With no system, or when the backend answers -1, the source still counts as playing and just
    // its clock runs.
    if (AudioSystem* s = AudioSystem::current()) {
        voice_ = s->backend().play(*clip_, loop_, effectiveVolume(), music);
        voiceSystem_ = s->id();
    }
}

void AudioSource::stop() {
    releaseVoice();
    playing_ = paused_ = false;
    time_ = 0.f;
}

void AudioSource::pause() {
    if (!playing_ || paused_) return;
    paused_ = true;
    if (AudioBackend* b = backendFor(voiceSystem_); b && voice_ >= 0) b->pause(voice_);
}

void AudioSource::unPause() {
    if (!playing_ || !paused_) return;
    paused_ = false;
    if (AudioBackend* b = backendFor(voiceSystem_); b && voice_ >= 0) b->resume(voice_);
}

void AudioSource::setTime(float seconds) {
    float len = clip_ ? clip_->length() : 0.f;
    time_ = std::clamp(seconds, 0.f, len);
}

void AudioSource::advance(float dt) {
    if (!playing_ || paused_ || dt <= 0.f) return;
    const float len = clip_ ? clip_->length() : 0.f;
    time_ += dt;
    if (time_ >= len) {
        if (loop_ && len > 0.f) {
            // A long frame can pass the end by more than one length: in a 2 s clip, 1.5 s plus a
            // dt of 5 s gives 6.5 s, which wraps to 0.5 s.
            time_ = std::fmod(time_, len);
        } else {
            stop();
            return;
        }
    }
    // A voice the mixer has finished (or given to other music) ends the source too.
    if (voice_ >= 0 && !loop_)
        if (AudioBackend* b = backendFor(voiceSystem_); b && !b->isVoicePlaying(voice_)) stop();
}

void AudioSource::update() {
    advance(Time::unscaledDeltaTime());
}

void AudioSource::onEnable() {
    if (playOnAwake) play();
}

void AudioSource::onDisable() {
    stop();
}

void AudioSource::onDestroy() {
    stop();
}

void AudioSource::declareFields(SceneFields& f) {
    f.declare("clip", SceneFields::Kind::String); // an audio clip resource
    f.add("volume", volume_, 1.f);
    f.add("loop", loop_, false);
    f.add("mute", mute_, false);
    f.add("playOnAwake", playOnAwake, false);
    f.add("music", music, false);
}

void AudioSource::configure(const SceneData& data) {
    if (data.has("clip")) {
        std::string name = data.getString("clip");
        auto c = Resources::current().load<AudioClip>(name);
        if (!c) Log::error("AudioSource: clip '" + name + "' not found");
        // A failed load leaves clip_ null, which play() treats as nothing to play.
        clip_ = std::move(c);
    }
    // effectiveVolume() hands volume_ on unchecked, so the range setVolume() keeps has to hold
    // here too.
    volume_ = std::clamp(volume_, 0.f, 1.f);
}

} // namespace engine
