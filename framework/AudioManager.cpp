/*
 * Plays music through a source on the manager's own object, effects through child sources found by
 * name, and crowd noise through temporary looping sources. awake fills the lookups and applies the
 * stored music setting, so the play methods depend on it having run. The music source's mute flag
 * also silences named effects, but the fencer sounds and the crowd noise do not consult it.
 * Delayed effects and the rise and fade of the noise run as routines.
 */
#include "framework/AudioManager.h"

#include "data/PlayerPrefsManager.h"
#include "framework/AudioName.h"
#include "framework/ResourcesManager.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/resources/Resources.h"

#include <algorithm>

namespace {
// The dedicated fencer sources are children whose names hold "Ignore_", so that they
// cannot be played by name; the scene may name other children.
const std::map<std::string, std::string> kDefaultFencerSources = {
    {"playerAttack", "Ignore_PlayerAttack"}, {"enemyAttack", "Ignore_EnemyAttack"},
    {"playerMove", "Ignore_PlayerMove"},     {"playerMove2", "Ignore_PlayerMove2"},
    {"enemyMove", "Ignore_EnemyMove"},       {"enemyMove2", "Ignore_EnemyMove2"}};
} // namespace

const std::vector<std::string>& AudioManager::MusicNames() {
    static const std::vector<std::string> names = {
        AudioName::BGM_Menu,      AudioName::BGM_USA,    AudioName::BGM_UK,
        AudioName::BGM_India,     AudioName::BGM_Egypt,  AudioName::BGM_Russia,
        AudioName::BGM_Australia, AudioName::BGM_French, AudioName::BGM_MiniGame};
    return names;
}

void AudioManager::declareFields(engine::SceneFields& f) {
    f.add("noisyClip", noisyClipName_, std::string("AudioClips/CrowdNoise"));
    // Paths of the fencers' sound sources, one field each.
    for (const auto& [field, path] : kDefaultFencerSources)
        f.add(field.c_str(), fencerSourcePaths_[field], path);
}

// Gives null both when the child is absent and when it has no AudioSource; Play skips a null
// source, so that sound is simply not heard.
engine::AudioSource* AudioManager::SourceAt(const std::string& path) const {
    engine::GameObject* child = gameObject().findChild(path);
    return child ? child->getComponent<engine::AudioSource>() : nullptr;
}

void AudioManager::awake() {
    MonoSingleton<AudioManager>::awake();
    // A component that is not the singleton instance stops here, so it neither persists across
    // scenes nor replaces the settings callback.
    if (!IsInstance()) return;
    gameObject().world().dontDestroyOnLoad(&gameObject());
    // The map is empty only if declareFields added no entries. Without the defaults, the indexing
    // below would create empty paths.
    if (fencerSourcePaths_.empty()) fencerSourcePaths_ = kDefaultFencerSources;

    audioSource.reset(getComponent<engine::AudioSource>());
    audioDic.clear();
    for (engine::Transform* t : transform().children()) {
        engine::GameObject& child = t->gameObject();
        // find matches "Ignore_" anywhere in the name, not only at its start.
        if (child.name().find("Ignore_") != std::string::npos) continue;
        // The child's name is the key, so of two children with the same name the later one
        // replaces the earlier.
        if (auto* source = child.getComponent<engine::AudioSource>()) audioDic[child.name()].reset(source);
    }
    playerAttack.reset(SourceAt(fencerSourcePaths_["playerAttack"]));
    enemyAttack.reset(SourceAt(fencerSourcePaths_["enemyAttack"]));
    playerMove.reset(SourceAt(fencerSourcePaths_["playerMove"]));
    playerMove2.reset(SourceAt(fencerSourcePaths_["playerMove2"]));
    enemyMove.reset(SourceAt(fencerSourcePaths_["enemyMove"]));
    enemyMove2.reset(SourceAt(fencerSourcePaths_["enemyMove2"]));
    noisyClip = engine::Resources::current().load<engine::AudioClip>(noisyClipName_);

    // The stored music setting, now and whenever it changes.
    Mute(!PlayerPrefsManager::openBgm());
    // The callback asks for the current instance on each call instead of capturing this manager's
    // pointer.
    PlayerPrefsManager::E_OpenBgmChanged = [](bool open) {
        if (AudioManager* manager = AudioManager::Instance()) manager->Mute(!open);
    };
}

void AudioManager::onDestroy() {
    // Only the instance clears the callback, so destroying a duplicate leaves the live manager's
    // subscription in place.
    if (IsInstance()) PlayerPrefsManager::E_OpenBgmChanged = nullptr;
}

// Stopping first makes a sound that is still playing start again from its beginning.
void AudioManager::Play(const engine::Ref<engine::AudioSource>& source) {
    if (engine::AudioSource* s = source.get()) {
        s->stop();
        s->play();
    }
}

void AudioManager::PlaySoundEffect(const std::string& clipName) {
    if (Mute()) return;
    auto it = audioDic.find(clipName);
    if (it == audioDic.end() || !it->second) {
        engine::Log::error("can't find audioSource: " + clipName);
        return;
    }
    Play(it->second);
}

// The mute setting is tested when the delay ends, not when this is called.
void AudioManager::PlaySoundEffect(const std::string& clipName, float delayTime) {
    startRoutine(DelayedEffect(clipName, delayTime));
}

// clipName is taken by value because the coroutine outlives the call; a reference could dangle
// after the wait.
engine::Routine AudioManager::DelayedEffect(std::string clipName, float delayTime) {
    co_await engine::WaitSeconds{delayTime};
    PlaySoundEffect(clipName);
}

// An empty name pauses the track and keeps its clip. A name outside MusicNames is ignored without
// a log entry, and a clip that fails to load is logged; in both cases the current music is left
// alone.
void AudioManager::SetBgm(const std::string& bgmName) {
    engine::AudioSource* music = audioSource.get();
    if (!music) return;
    if (bgmName.empty()) {
        music->pause();
        return;
    }
    const auto& names = MusicNames();
    if (std::find(names.begin(), names.end(), bgmName) == names.end()) return;
    auto clip = ResourcesManager::LoadAudioClip(bgmName);
    if (!clip) {
        engine::Log::error("music clip " + bgmName + " is missing from AudioClips/");
        return;
    }
    music->setClip(clip);
    music->play();
}

// With no music source this gives false and the setter does nothing, so named effects then play
// whatever the stored setting is.
bool AudioManager::Mute() const {
    const engine::AudioSource* music = audioSource.get();
    return music && music->mute();
}

void AudioManager::Mute(bool mute) {
    if (engine::AudioSource* music = audioSource.get()) music->setMute(mute);
}

std::shared_ptr<engine::AudioClip> AudioManager::curBgm() const {
    const engine::AudioSource* music = audioSource.get();
    return music ? music->clip() : nullptr;
}

void AudioManager::PlayerMove(bool isBig) {
    Play(isBig ? playerMove : playerMove2);
}
void AudioManager::EnemyMove(bool isBig) {
    Play(isBig ? enemyMove : enemyMove2);
}
void AudioManager::PlayerAttack() {
    Play(playerAttack);
}
void AudioManager::EnemyAttack() {
    Play(enemyAttack);
}

void AudioManager::PlayNoisyBgm() {
    startRoutine(NoisyBuildUp());
}

void AudioManager::CreateNoisySource(float volume) {
    engine::GameObject* obj = gameObject().world().createObject("NoisySource");
    obj->transform().setPosition(transform().position());
    auto* source = obj->addComponent<engine::AudioSource>();
    source->setClip(noisyClip);
    source->setLoop(true);
    source->setVolume(volume);
    source->play();
    tempSourcesObj.emplace_back(source);
}

// Layers the crowd at 0, 0.4 and 0.8 seconds with volumes 1.0, 0.6 and 0.3. The loudest must come
// first, because NoisyFade runs until the front entry is silent.
engine::Routine AudioManager::NoisyBuildUp() {
    tempSourcesObj.clear();
    CreateNoisySource(1.0f);
    co_await engine::WaitSeconds{0.4f};
    CreateNoisySource(0.6f);
    co_await engine::WaitSeconds{0.4f};
    CreateNoisySource(0.3f);
}

void AudioManager::StopNoisyBgm() {
    if (tempSourcesObj.empty()) return;
    startRoutine(NoisyFade());
}

engine::Routine AudioManager::NoisyFade() {
    // An empty list or a destroyed first source reads as volume 0, which ends the fade.
    auto firstVolume = [this] {
        engine::AudioSource* first = tempSourcesObj.empty() ? nullptr : tempSourcesObj.front().get();
        return first ? first->volume() : 0.f;
    };
    // At 0.3 per second a first volume of 1.0 takes about 3.3 seconds to fade; the 0.3 layer is
    // silent after about one second and is then held at 0 by the clamp.
    while (!tempSourcesObj.empty() && firstVolume() > 0.f) {
        co_await engine::WaitFrame{};
        float step = engine::Time::deltaTime() * kNoisyFadeRate;
        // There is no wait inside this loop, so no other routine can change the list while it is
        // being iterated.
        for (auto& ref : tempSourcesObj)
            if (engine::AudioSource* s = ref.get()) s->setVolume(std::max(0.f, s->volume() - step));
    }
    for (auto& ref : tempSourcesObj)
        if (engine::AudioSource* s = ref.get()) gameObject().world().destroy(&s->gameObject());
    tempSourcesObj.clear();
}

// Reaches only the sources in audioDic; music, fencer sounds and crowd noise go on.
void AudioManager::StopAllEffect() {
    for (auto& [name, source] : audioDic)
        if (engine::AudioSource* s = source.get()) s->stop();
}

// Cancels delayed effects that have not started yet and a running rise or fade of the crowd noise;
// it stops no source itself.
void AudioManager::ClearAudioClip() {
    stopAllRoutines();
}
