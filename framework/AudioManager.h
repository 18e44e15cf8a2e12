#pragma once

#include "framework/MonoSingleton.h"

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class AudioClip;
class AudioSource;
class GameObject;
} // namespace engine

// Plays all sound: one music track, short effects addressed by the names of the manager's
// child objects, the fencers' step and attack sounds, and the crowd noise of a bout.
// Lives for the whole run (created in the first scene).
class AudioManager : public MonoSingleton<AudioManager> {
public:
    // The nine music tracks SetBgm accepts.
    static const std::vector<std::string>& MusicNames();
    static constexpr float kNoisyFadeRate = 0.3f;

    void declareFields(engine::SceneFields& f) override;
    void awake() override;
    void onDestroy() override;

    void PlaySoundEffect(const std::string& clipName);
    void PlaySoundEffect(const std::string& clipName, float delayTime);
    void SetBgm(const std::string& bgmName = "");
    bool Mute() const;
    void Mute(bool mute);
    std::shared_ptr<engine::AudioClip> curBgm() const;

    void PlayerMove(bool isBig);
    void EnemyMove(bool isBig);
    void PlayerAttack();
    void EnemyAttack();

    void PlayNoisyBgm();
    void StopNoisyBgm();
    void StopAllEffect();
    void ClearAudioClip();

    // State, public for the scene and for tests.
    engine::Ref<engine::AudioSource> audioSource;
    std::map<std::string, engine::Ref<engine::AudioSource>> audioDic;
    engine::Ref<engine::AudioSource> playerAttack, enemyAttack, playerMove, playerMove2, enemyMove,
        enemyMove2;
    std::shared_ptr<engine::AudioClip> noisyClip;
    std::vector<engine::Ref<engine::AudioSource>> tempSourcesObj;

private:
    engine::Routine DelayedEffect(std::string clipName, float delayTime);
    engine::Routine NoisyBuildUp();
    engine::Routine NoisyFade();
    void CreateNoisySource(float volume);
    engine::AudioSource* SourceAt(const std::string& path) const;
    static void Play(const engine::Ref<engine::AudioSource>& source);

    std::string noisyClipName_ = "AudioClips/CrowdNoise";
    std::map<std::string, std::string> fencerSourcePaths_;
};
