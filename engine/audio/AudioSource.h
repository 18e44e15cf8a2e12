#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

#include <cstdint>
#include <memory>

namespace engine {

// Plays one clip at a time ("AudioSource"). Scene fields: "clip" (resource name,
// "AudioClips/..."), "volume" (0..1), "loop", "mute", "playOnAwake" (plays whenever the
// source is enabled; off unless set), "music" (plays on the mixer's music voice).
//
// The source keeps its own state and clock, the same with the device backend and the
// silent one: isPlaying() is true from play() until the clip's length has passed (frame
// time, unscaled: sound keeps going while the game is paused) unless it loops, or until
// stop(). A muted source keeps playing silently. Disabling the source stops it.
class AudioSource : public Component {
public:
    ~AudioSource() override;

    const std::shared_ptr<AudioClip>& clip() const { return clip_; }
    // Changing the clip stops what plays.
    void setClip(std::shared_ptr<AudioClip> clip);
    float volume() const { return volume_; }
    void setVolume(float volume);
    bool loop() const { return loop_; }
    void setLoop(bool loop) { loop_ = loop; }
    bool mute() const { return mute_; }
    void setMute(bool mute);
    bool playOnAwake = false;
    bool music = false;

    // From the start (restarts a playing clip). Without a clip nothing happens.
    void play();
    void stop();
    // Holds the clip where it is; unPause() goes on from there.
    void pause();
    void unPause();
    bool isPlaying() const { return playing_ && !paused_; }
    bool isPaused() const { return playing_ && paused_; }

    // Seconds into the clip.
    float time() const { return time_; }
    void setTime(float seconds);

    // Moves the clock on by dt seconds (update does this every frame).
    void advance(float dt);

    void declareFields(SceneFields& f) override;
    void configure(const SceneData& data) override;
    void onEnable() override;
    void onDisable() override;
    void update() override;
    void onDestroy() override;

private:
    void releaseVoice();
    float effectiveVolume() const { return mute_ ? 0.f : volume_; }

    std::shared_ptr<AudioClip> clip_;
    float volume_ = 1.f;
    bool loop_ = false;
    bool mute_ = false;
    bool playing_ = false;
    bool paused_ = false;
    float time_ = 0.f;
    int voice_ = -1;
    std::uint32_t voiceSystem_ = 0; // the AudioSystem that made voice_
};

} // namespace engine
