/*
 * Runs the sound player inside a small scene and checks what its audio sources do after each call.
 * The fixture builds the scene first and then fetches the player, so every test starts with a
 * fresh one. Tests reach the named effects through the player's own dictionary and read playing
 * state, volume and clip instead of listening to anything. Delays and fades are driven by stepping
 * the harness clock.
 */
#include "tests/harness/ScenarioHarness.h"

#include "data/PlayerPrefsManager.h"
#include "framework/AudioManager.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/resources/Resources.h"

#include <gtest/gtest.h>

namespace {

engine::AudioSource* addSource(engine::GameObject& obj, const std::string& clip) {
    auto* source = obj.addComponent<engine::AudioSource>();
    source->setClip(engine::Resources::current().load<engine::AudioClip>("AudioClips/" + clip));
    return source;
}

// The sound player as the first scene holds it: music on its own object, named effects and
// the fencers' dedicated sources as children.
class AudioManagerScene : public ::testing::Test {
protected:
    void SetUp() override {
        PlayerPrefsManager::openBgm(true); // as after the first-run initialisation
        ASSERT_TRUE(h.loadScene("Sounds", [] {
            engine::World& w = *engine::World::current();
            engine::GameObject* root = w.createObject("AudioManager");
            auto* music = root->addComponent<engine::AudioSource>();
            music->setLoop(true);
            for (const char* e : {"Gold", "Ready", "ButtonClick"})
                addSource(*w.createObject(e, &root->transform()), e);
            // Carries a clip like the other children, so only its name can account for its absence
            // from the dictionary.
            addSource(*w.createObject("Ignore_Hidden", &root->transform()), "Bomb");
            addSource(*w.createObject("Ignore_PlayerAttack", &root->transform()), "BladeSwish");
            addSource(*w.createObject("Ignore_PlayerMove", &root->transform()), "StepBig");
            addSource(*w.createObject("Ignore_PlayerMove2", &root->transform()), "StepSmall");
            // Attached after the music source and all the children exist, so that whatever the
            // player looks up can be found.
            root->addComponent<AudioManager>();
        }));
        audio = AudioManager::Instance();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests use audio
        // without a null check.
        ASSERT_NE(audio, nullptr);
    }
    // at() throws for an unknown name, which fails the test rather than adding an empty entry.
    engine::AudioSource* effect(const std::string& name) { return audio->audioDic.at(name).get(); }

    ScenarioHarness h;
    AudioManager* audio = nullptr;
};

TEST_F(AudioManagerScene, CollectsNamedChildrenButNotIgnoredOnes) {
    // Gold, Ready and ButtonClick make 3; the four Ignore_ children are left out.
    EXPECT_EQ(audio->audioDic.size(), 3u);
    EXPECT_EQ(audio->audioDic.count("Ignore_Hidden"), 0u);
    // Cleared so that the message can only come from the call below.
    h.clearLog();
    audio->PlaySoundEffect("Ignore_Hidden");
    EXPECT_TRUE(h.logContains("can't find audioSource: Ignore_Hidden"));
    EXPECT_TRUE(audio->playerAttack);
    EXPECT_TRUE(audio->playerMove2);
}

TEST_F(AudioManagerScene, MusicOffSilencesEffectsButNotTheFencers) {
    PlayerPrefsManager::openBgm(false); // the setting drives the music source's mute
    EXPECT_TRUE(audio->Mute());
    audio->PlaySoundEffect("Gold");
    audio->PlayerAttack();
    // With false the second move source plays and the first must stay silent.
    audio->PlayerMove(false);
    EXPECT_FALSE(effect("Gold")->isPlaying());
    EXPECT_TRUE(audio->playerAttack->isPlaying());
    EXPECT_TRUE(audio->playerMove2->isPlaying());
    EXPECT_FALSE(audio->playerMove->isPlaying());

    PlayerPrefsManager::openBgm(true);
    EXPECT_FALSE(audio->Mute());
    audio->PlaySoundEffect("Gold");
    EXPECT_TRUE(effect("Gold")->isPlaying());
}

TEST_F(AudioManagerScene, DelayedEffectPlaysAfterItsDelay) {
    audio->PlaySoundEffect("Ready", 0.5f);
    // 0.4 s is still short of the 0.5 s delay; the later step brings the total to 0.6 s, leaving a
    // margin on both sides.
    h.stepSeconds(0.4f);
    EXPECT_FALSE(effect("Ready")->isPlaying());
    h.stepSeconds(0.2f);
    EXPECT_TRUE(effect("Ready")->isPlaying());
}

TEST_F(AudioManagerScene, MusicNamesOutsideTheNineChangeNothingAndNoNamePauses) {
    audio->SetBgm("BGM_Frence");
    ASSERT_NE(audio->curBgm(), nullptr);
    EXPECT_TRUE(audio->audioSource->isPlaying());
    // Kept for comparison: an unknown name must leave both this clip and the playback as they are.
    auto track = audio->curBgm();
    audio->SetBgm("BGM_Nowhere");
    EXPECT_EQ(audio->curBgm(), track);
    EXPECT_TRUE(audio->audioSource->isPlaying());
    audio->SetBgm();
    EXPECT_FALSE(audio->audioSource->isPlaying());
}

TEST_F(AudioManagerScene, CrowdNoiseBuildsUpAndFadesOut) {
    audio->StopNoisyBgm(); // nothing to fade: nothing happens
    EXPECT_TRUE(audio->tempSourcesObj.empty());

    audio->PlayNoisyBgm();
    EXPECT_EQ(audio->tempSourcesObj.size(), 1u);
    // By now two more sources have joined the first, each quieter than the one before it.
    h.stepSeconds(0.85f);
    ASSERT_EQ(audio->tempSourcesObj.size(), 3u);
    EXPECT_FLOAT_EQ(audio->tempSourcesObj[0]->volume(), 1.0f);
    EXPECT_FLOAT_EQ(audio->tempSourcesObj[1]->volume(), 0.6f);
    EXPECT_FLOAT_EQ(audio->tempSourcesObj[2]->volume(), 0.3f);
    EXPECT_TRUE(audio->tempSourcesObj[0]->isPlaying());

    audio->StopNoisyBgm();
    h.stepSeconds(2.0f);
    ASSERT_EQ(audio->tempSourcesObj.size(), 3u); // the loudest still fades
    // Two seconds of fading take 0.6 off the loudest, about 0.3 per second. The source that began
    // at 0.3 has reached 0 and stays there, still in the list.
    EXPECT_NEAR(audio->tempSourcesObj[0]->volume(), 1.0f - 0.6f, 0.05f);
    EXPECT_FLOAT_EQ(audio->tempSourcesObj[2]->volume(), 0.f);
    // The remaining 0.4 needs about 1.3 s at that rate, so every source is finished and removed
    // after 1.5 s.
    h.stepSeconds(1.5f);
    EXPECT_TRUE(audio->tempSourcesObj.empty());
    // The objects must go too, not just the entries in the list.
    EXPECT_EQ(h.find("NoisySource"), nullptr);
}

TEST_F(AudioManagerScene, ClearAudioClipDropsPendingEffects) {
    audio->PlaySoundEffect("Gold", 0.2f);
    audio->ClearAudioClip();
    // Runs well past the 0.2 s delay, so a pending effect that had survived would have started.
    h.stepSeconds(0.5f);
    EXPECT_FALSE(effect("Gold")->isPlaying());
}

} // namespace
