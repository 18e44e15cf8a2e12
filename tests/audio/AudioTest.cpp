/*
 * Checks sound playback from the file header up to the device. Small WAV files built in memory are
 * written to a temporary directory and loaded as clips, either through the resource cache or
 * straight from their path. The fixture's tests play them on sources in an engine with the silent
 * audio system, so running frames is what moves their clocks. The device tests use SDL's dummy
 * driver instead, one through a whole engine and one by calling the backend directly with voice
 * numbers.
 */
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioComponents.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/DeviceAudioBackend.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/ObjectBuilder.h"
#include "engine/core/Time.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <unistd.h>

using namespace engine;

namespace {

// A PCM WAV of `seconds` at `rate` Hz, 16-bit, `channels` channels (silence), with an
// odd-sized chunk before the format unless `plain`.
std::vector<std::uint8_t> wav(float seconds, int rate = 22050, int channels = 1, bool plain = false) {
    // The fraction of a frame is cut off. At the default rate 0.5 s gives 11025 frames, which in
    // mono is 22050 bytes of data.
    const auto frames = static_cast<std::uint32_t>(seconds * static_cast<float>(rate));
    const std::uint32_t block = static_cast<std::uint32_t>(channels) * 2u;
    const std::uint32_t data = frames * block;
    std::vector<std::uint8_t> b;
    b.reserve(64 + data);
    auto put32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    };
    auto put16 = [&](std::uint16_t v) {
        b.push_back(static_cast<std::uint8_t>(v));
        b.push_back(static_cast<std::uint8_t>(v >> 8));
    };
    auto tag = [&](const char* t) {
        for (int i = 0; i < 4; ++i)
            b.push_back(static_cast<std::uint8_t>(t[i]));
    };
    tag("RIFF");
    // The RIFF size counts what follows it: 4 bytes for "WAVE", 24 for the format chunk and 8 for
    // the data chunk's header make 36. The extra chunk adds 12: its 8-byte header, 3 bytes and the
    // pad. The pad is left out of the chunk's own size, so a reader has to round odd sizes up to
    // find "fmt ".
    put32((plain ? 36 : 48) + data);
    tag("WAVE");
    if (!plain) {
        tag("LIST");
        put32(3);
        for (char c : {'a', 'b', 'c', '\0'})
            b.push_back(static_cast<std::uint8_t>(c)); // odd-sized chunk with its pad byte
    }
    tag("fmt ");
    put32(16);
    put16(1);
    put16(static_cast<std::uint16_t>(channels));
    put32(static_cast<std::uint32_t>(rate));
    put32(static_cast<std::uint32_t>(rate) * block);
    put16(static_cast<std::uint16_t>(block));
    put16(16);
    tag("data");
    put32(data);
    // Zero is silence in signed 16-bit samples, so growing the buffer writes the whole data chunk.
    b.resize(b.size() + data, 0);
    return b;
}

class AudioTest : public ::testing::Test {
protected:
    // The process id and the test's name go into the directory name, so tests running side by side
    // do not share files. The directory must exist before Ready.wav is written, and each test
    // finds that half-second clip ready to load.
    void SetUp() override {
        root_ = std::filesystem::temp_directory_path() /
                ("audio_test_" + std::to_string(::getpid()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(root_ / "AudioClips");
        engine_ = std::make_unique<Engine>(EngineConfig{root_, {}, true, 1});
        registerAudioComponents();
        audio_ = AudioSystem::createSilent();
        engine_->addSystem(audio_.get());
        writeFile("AudioClips/Ready.wav", wav(0.5f));
    }
    void TearDown() override {
        // The engine was given only a raw pointer to the audio system, so it has to let go of it
        // before either is destroyed. Left to the members' own order, audio_ would be destroyed
        // first, while the engine still had the pointer. The files go last.
        engine_->removeSystem(audio_.get());
        engine_.reset();
        audio_.reset();
        std::filesystem::remove_all(root_);
    }
    void writeFile(const std::string& rel, const std::vector<std::uint8_t>& bytes) {
        std::ofstream(root_ / rel, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    // The world owns the object, so the pointer is good only while the engine lives. A path that
    // does not load gives the source a null clip, which EdgeCases relies on.
    AudioSource* source(const std::string& clip = "AudioClips/Ready") {
        auto* s = engine_->world().createObject("Ready")->addComponent<AudioSource>();
        s->setClip(Resources::current().load<AudioClip>(clip));
        return s;
    }
    // Runs the engine by n fixed steps of 1/60 s, so 30 frames are half a second of the source's
    // clock whatever the real time taken.
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            engine_->runFrame(1.f / 60.f);
    }

    std::filesystem::path root_;
    std::unique_ptr<Engine> engine_;
    std::unique_ptr<AudioSystem> audio_;
};

TEST_F(AudioTest, WavHeaderGivesFormatAndLength) {
    writeFile("AudioClips/Stereo.wav", wav(1.25f, 44100, 2));
    auto clip = Resources::current().load<AudioClip>("AudioClips/Stereo");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->name(), "Stereo");
    EXPECT_EQ(clip->frequency(), 44100);
    EXPECT_EQ(clip->channels(), 2);
    // Samples are counted per channel: 1.25 s at 44100 Hz is 55125, though the stereo file holds
    // twice as many values.
    EXPECT_EQ(clip->samples(), 55125);
    EXPECT_NEAR(clip->length(), 1.25f, 1e-4f);
    EXPECT_EQ(Resources::current().load<AudioClip>("AudioClips/Stereo"), clip); // shared

    // A stream written without its final size counts the samples that are there.
    auto open = wav(0.5f);
    // The offset skips the 12-byte RIFF header, the 12-byte extra chunk, the 24-byte format chunk
    // and the "data" tag. A wav() built as plain would need 12 less.
    std::memset(open.data() + 12 + 12 + 24 + 4, 0xff, 4); // data size := 0xffffffff
    writeFile("AudioClips/Open.wav", open);
    auto openClip = Resources::current().load<AudioClip>("AudioClips/Open");
    ASSERT_NE(openClip, nullptr);
    EXPECT_EQ(openClip->samples(), 11025);
}

TEST_F(AudioTest, MalformedClipsAreRefusedWithTheFileNamed) {
    std::vector<std::string> errors;
    int id = Log::addCallback([&](const std::string& m, const std::string&, LogKind k) {
        if (k == LogKind::Error) errors.push_back(m);
    });
    Log::setQuiet(true);
    auto truncated = wav(0.2f);
    // The format chunk starts at byte 24, so 30 bytes keep its tag and only half of its size
    // field.
    truncated.resize(30); // inside the format chunk
    writeFile("AudioClips/Cut.wav", truncated);
    writeFile("AudioClips/Text.wav", {'h', 'e', 'l', 'l', 'o'});
    auto zeroRate = wav(0.2f);
    // Past the two leading blocks of 12 come the chunk's 8-byte header and 4 bytes for encoding
    // and channel count; the rate follows at byte 36.
    std::memset(zeroRate.data() + 12 + 12 + 8 + 4, 0, 4); // sample rate := 0
    writeFile("AudioClips/Zero.wav", zeroRate);
    for (const char* n : {"AudioClips/Cut", "AudioClips/Text", "AudioClips/Zero"})
        EXPECT_EQ(Resources::current().load<AudioClip>(n), nullptr) << n;
    // A file that is not there also gives null, but without an error entry: the count below stays
    // at the three malformed files.
    EXPECT_EQ(Resources::current().load<AudioClip>("AudioClips/Missing"), nullptr);
    // The callback holds a reference to the local vector, so it is removed before the test
    // returns. Both log settings are restored ahead of the ASSERT, which would otherwise leave the
    // log quiet when it fails.
    Log::removeCallback(id);
    Log::setQuiet(false);
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_NE(errors[0].find("Cut.wav"), std::string::npos);
    EXPECT_NE(errors[1].find("Text.wav"), std::string::npos);
    EXPECT_NE(errors[2].find("Zero.wav"), std::string::npos);
}

TEST_F(AudioTest, PlayingSourceStopsAfterItsClipLength) {
    auto* s = source();
    EXPECT_FALSE(s->isPlaying());
    s->play();
    EXPECT_TRUE(s->isPlaying());
    frames(27); // 0.45 s
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->time(), 0.45f, 1e-3f);
    // 31 frames in all make about 0.517 s, just over the clip's length. A source that ends on its
    // own also goes back to time 0.
    frames(4); // past 0.5 s
    EXPECT_FALSE(s->isPlaying());
    EXPECT_FLOAT_EQ(s->time(), 0.f);
}

TEST_F(AudioTest, LoopingSourceWrapsAndPlaysOn) {
    auto* s = source();
    s->setLoop(true);
    s->play();
    frames(75); // 1.25 s of a 0.5 s clip
    EXPECT_TRUE(s->isPlaying());
    // Two whole passes of 0.5 s are taken off the 1.25 s played, leaving 0.25 s.
    EXPECT_NEAR(s->time(), 0.25f, 1e-3f);
    s->stop();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_FLOAT_EQ(s->time(), 0.f);
}

TEST_F(AudioTest, PauseHoldsTheClockAndMuteDoesNot) {
    auto* s = source();
    s->play();
    frames(12);
    s->pause();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_TRUE(s->isPaused());
    float held = s->time();
    // One second is twice the clip's length, so a clock that still ran during the pause would have
    // ended the sound.
    frames(60);
    EXPECT_FLOAT_EQ(s->time(), held);
    s->unPause();
    EXPECT_TRUE(s->isPlaying());
    s->setMute(true);
    EXPECT_TRUE(s->mute());
    // 12 frames before the pause and 6 after it come to 0.3 s, still inside the clip, so the
    // source must be playing and its time must have moved on.
    frames(6);
    EXPECT_TRUE(s->isPlaying()); // muted sources play on silently
    EXPECT_GT(s->time(), held);
    // Playing again restarts from the beginning.
    s->play();
    EXPECT_FLOAT_EQ(s->time(), 0.f);
}

TEST_F(AudioTest, GamePauseDoesNotStopSound) {
    auto* s = source();
    s->play();
    Time::setTimeScale(0.f);
    // 40 frames are about 0.67 s of unscaled time, enough to finish the half-second clip. The
    // source ending here shows that its clock ignores the time scale.
    frames(40);
    EXPECT_FALSE(s->isPlaying());
    Time::setTimeScale(1.f);
}

TEST_F(AudioTest, EdgeCases) {
    auto* s = source("AudioClips/Missing");
    s->play(); // no clip: nothing to play
    EXPECT_FALSE(s->isPlaying());
    auto* t = source();
    // Volumes outside 0 to 1 are clamped to the nearer end, not refused: 3 becomes 1 and -1
    // becomes 0.
    t->setVolume(3.f);
    EXPECT_FLOAT_EQ(t->volume(), 1.f);
    t->setVolume(-1.f);
    EXPECT_FLOAT_EQ(t->volume(), 0.f);
    t->play();
    t->setClip(nullptr); // changing the clip stops it
    EXPECT_FALSE(t->isPlaying());
    t->setClip(Resources::current().load<AudioClip>("AudioClips/Ready"));
    t->play();
    t->gameObject().setActive(false); // disabling stops it
    EXPECT_FALSE(t->isPlaying());
}

TEST_F(AudioTest, SceneDataConfiguresSourcesAndPlayOnAwake) {
    EXPECT_TRUE(ComponentRegistry::instance().has("AudioSource"));
    auto node = nlohmann::json::parse(R"({"name": "AudioManager", "components": [
        {"type": "AudioSource", "clip": "AudioClips/Ready", "volume": 0.4, "loop": true, "playOnAwake": true}]})");
    // No frame is run in this test: playOnAwake has to start the source while the object is being
    // built, and again as it is re-enabled.
    GameObject* obj = ObjectBuilder(engine_->world(), "test").build(node, nullptr);
    auto* s = obj->getComponent<AudioSource>();
    ASSERT_NE(s, nullptr);
    ASSERT_NE(s->clip(), nullptr);
    EXPECT_EQ(s->clip()->name(), "Ready");
    EXPECT_FLOAT_EQ(s->volume(), 0.4f);
    EXPECT_TRUE(s->loop());
    EXPECT_TRUE(s->isPlaying());
    obj->setActive(false);
    obj->setActive(true); // enabled again: plays again from the start
    EXPECT_TRUE(s->isPlaying());
}

// With SDL's dummy driver the device backend opens without a sound card; sources behave
// as with the silent one.
TEST(DeviceAudioTest, DummyDeviceKeepsTheSameState) {
    // SDL picks its driver when audio is initialised, so the variable has to be set before the
    // device is opened.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    auto root = std::filesystem::temp_directory_path() / ("audio_mixer_" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "AudioClips");
    auto bytes = wav(0.3f);
    std::ofstream(root / "AudioClips/Gold.wav", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    {
        Engine e(EngineConfig{root, {}, true, 1});
        auto audio = AudioSystem::createDevice();
        e.addSystem(audio.get());
        auto* s = e.world().createObject("Gold")->addComponent<AudioSource>();
        s->setClip(Resources::current().load<AudioClip>("AudioClips/Gold"));
        ASSERT_NE(s->clip(), nullptr);
        s->play();
        EXPECT_TRUE(s->isPlaying());
        auto* m = e.world().createObject("Music")->addComponent<AudioSource>();
        // Set before play(), so the source already counts as music when its voice starts. It
        // shares the effect's clip, which shows one clip can be played both ways at once.
        m->music = true;
        m->setLoop(true);
        m->setClip(s->clip());
        m->play();
        e.runFrame(1.f / 60.f);
        EXPECT_TRUE(m->isPlaying());
        // With the frame above this makes 31 frames, about 0.52 s: past the end of the 0.3 s
        // effect, while the looping music goes on.
        for (int i = 0; i < 30; ++i)
            e.runFrame(1.f / 60.f);
        EXPECT_FALSE(s->isPlaying());
        EXPECT_TRUE(m->isPlaying());
        // The audio system is declared after the engine and so destroyed first; it has to be taken
        // out of the engine before the scope ends.
        e.removeSystem(audio.get());
    }
    std::filesystem::remove_all(root);
}

// Effects are read whole at their first play, in the mixer's format (as the file holds them
// when it is that format already, converted otherwise); music streams on channel 0 beside
// them. A clip the mixer cannot read is named once and plays nothing.
TEST(DeviceAudioTest, EffectsAreReadWholeAndMusicStreams) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    auto root = std::filesystem::temp_directory_path() / ("audio_stream_" + std::to_string(::getpid()));
    std::filesystem::create_directories(root);
    auto writeClip = [&](const std::string& name, const std::vector<std::uint8_t>& bytes) {
        std::ofstream(root / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return AudioClip::loadFile(root / name, name);
    };
    // The identification page of an Ogg Vorbis stream and a last page: its header reads, but
    // with no further headers it cannot be decoded.
    std::vector<std::uint8_t> ogg(27 + 1 + 30, 0);
    std::memcpy(ogg.data(), "OggS", 4);
    // One segment, whose length of 30 stands in the table byte that follows the 27-byte page
    // header. The packet itself therefore starts at byte 28, and the offsets below count from
    // there.
    ogg[26] = 1;
    ogg[27] = 30;
    ogg[28] = 1;
    std::memcpy(ogg.data() + 29, "vorbis", 6);
    // One channel. The rate follows with its low byte first: 0x22 and 0x56 read as 0x5622, which
    // is 22050.
    ogg[28 + 11] = 1;
    ogg[28 + 12] = 0x22; // 22050 Hz
    ogg[28 + 13] = 0x56;
    std::vector<std::uint8_t> last(27, 0);
    std::memcpy(last.data(), "OggS", 4);
    // The page's frame position is stored low byte first from byte 6, so 0x10 in byte 7 counts 16
    // * 256.
    last[7] = 0x10; // 4096 frames
    ogg.insert(ogg.end(), last.begin(), last.end());
    {
        constexpr int rate = AudioMixer::kRate;
        // The click lasts 3 s so that it is still sounding at the last check of its voice. All
        // clips are declared before the backend and are therefore destroyed after it.
        auto click = writeClip("Click.wav", wav(3.f, rate, 1));
        auto wide = writeClip("Wide.wav", wav(0.2f, 44100, 2));
        auto menu = writeClip("Menu.wav", wav(2.f, rate, 1));
        auto city = writeClip("City.wav", wav(2.f, rate, 1, true));
        auto vorbis = writeClip("Theme.ogg", ogg);
        ASSERT_TRUE(click && wide && menu && city && vorbis);
        auto backend = DeviceAudioBackend::open();
        ASSERT_NE(backend, nullptr);

        const int effect = backend->play(*click, false, 1.f, false);
        ASSERT_GE(effect, 0);
        ASSERT_NE(click->decoded, nullptr);
        EXPECT_EQ(static_cast<std::int64_t>(click->decoded->size()), click->samples());
        ASSERT_GE(backend->play(*wide, false, 1.f, false), 0);
        // The clip has 8820 stereo frames at 44100 Hz; at the mixer's mono 22050 Hz about 4410
        // samples remain. The margin of 8 leaves room for the resampler's rounding at the ends.
        EXPECT_NEAR(static_cast<double>(wide->decoded->size()), static_cast<double>(wide->samples()) / 2, 8);

        const int first = backend->play(*menu, true, 0.5f, true);
        ASSERT_GE(first, 0);
        // The low ten bits of a voice number are its channel. The whole number tells apart sounds
        // that follow each other on one channel, which is why the stale stop further down does
        // nothing.
        EXPECT_EQ(first & 1023, DeviceAudioBackend::kMusicChannel);
        EXPECT_EQ(menu->decoded, nullptr); // streamed, never read whole
        EXPECT_TRUE(backend->isVoicePlaying(first));
        EXPECT_TRUE(backend->isVoicePlaying(effect)); // music takes no effect's channel
        backend->pause(first);
        // For the backend a paused voice still counts as playing, unlike AudioSource::isPlaying(),
        // which turns false on pause.
        EXPECT_TRUE(backend->isVoicePlaying(first));
        backend->resume(first);

        // Music has a single channel, so starting the second piece ends the first without a stop
        // call. The effect on its own channel is untouched.
        const int second = backend->play(*city, false, 1.f, true);
        ASSERT_GE(second, 0);
        EXPECT_FALSE(backend->isVoicePlaying(first));
        EXPECT_TRUE(backend->isVoicePlaying(second));
        backend->stop(first); // stale: leaves the second playing
        EXPECT_TRUE(backend->isVoicePlaying(second));
        backend->stop(second);
        EXPECT_FALSE(backend->isVoicePlaying(second));
        EXPECT_TRUE(backend->isVoicePlaying(effect));

        std::vector<std::string> messages;
        const int id = Log::addCallback(
            [&](const std::string& m, const std::string&, LogKind) { messages.push_back(m); });
        Log::setQuiet(true);
        EXPECT_EQ(backend->play(*vorbis, false, 1.f, false), -1);
        // The repeated effect play fails again but adds no message; the music play after it is
        // reported separately, which makes two. The callback collects messages of every kind, so a
        // stray warning would also break the count.
        EXPECT_EQ(backend->play(*vorbis, false, 1.f, false), -1);
        EXPECT_EQ(backend->play(*vorbis, true, 1.f, true), -1);
        Log::removeCallback(id);
        Log::setQuiet(false);
        ASSERT_EQ(messages.size(), 2u); // once as an effect, once as music
        EXPECT_NE(messages[0].find("Theme.ogg"), std::string::npos) << messages[0];
        EXPECT_NE(messages[1].find("Theme.ogg"), std::string::npos) << messages[1];
    } // the device closes before the clips free their samples
    std::filesystem::remove_all(root);
}

} // namespace
