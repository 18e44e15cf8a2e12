// The mixer and the WAV reader without an audio device: blocks are asked for as the audio
// thread would, and compared with the samples that went in.
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/WavStream.h"
#include "engine/core/Log.h"
#include "engine/core/SdlLibrary.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <numeric>
#include <unistd.h>

using namespace engine;

namespace {

AudioMixer::Samples samples(std::vector<std::int16_t> v) {
    return std::make_shared<const std::vector<std::int16_t>>(std::move(v));
}

// `frames` of the mix, asked for in blocks of `block` frames.
std::vector<std::int16_t> render(AudioMixer& m, int frames, int block = 333) {
    std::vector<std::int16_t> out(static_cast<std::size_t>(frames));
    for (int at = 0; at < frames; at += block)
        m.mix(out.data() + at, std::min(block, frames - at));
    return out;
}

std::vector<std::int16_t> ramp(int n, int from = 0, int step = 1) {
    std::vector<std::int16_t> v(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        v[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(from + i * step);
    return v;
}

// The biggest step between neighbouring samples: a click shows as a jump.
int biggestStep(const std::vector<std::int16_t>& v) {
    int worst = 0;
    for (std::size_t i = 1; i < v.size(); ++i)
        worst = std::max(worst, std::abs(v[i] - v[i - 1]));
    return worst;
}

TEST(AudioMixerTest, AClipAtFullVolumeIsRenderedAsItsSamplesThenSilence) {
    AudioMixer m(8, 1);
    std::vector<std::int16_t> clip(3000);
    for (std::size_t i = 0; i < clip.size(); ++i)
        clip[i] = static_cast<std::int16_t>(std::lround(20000 * std::sin(0.05 * double(i))));
    const int voice = m.play(samples(clip), false, 1.f);
    ASSERT_GE(voice, 0);
    EXPECT_TRUE(m.isPlaying(voice));
    const std::vector<std::int16_t> out = render(m, 4000, 700); // blocks longer than the mixer's
    EXPECT_TRUE(std::equal(clip.begin(), clip.end(), out.begin()));
    EXPECT_TRUE(std::all_of(out.begin() + 3000, out.end(), [](std::int16_t s) { return s == 0; }));
    EXPECT_FALSE(m.isPlaying(voice)); // ended on its own
    m.stop(voice);                    // a finished voice: nothing to do
}

TEST(AudioMixerTest, VolumesScaleAndTheSumIsClamped) {
    struct Case {
        std::int16_t a, b;
        float va, vb;
        std::int16_t expected;
    } cases[] = {
        {1001, 0, 0.5f, 1.f, 501},          // half of an odd sample, rounded away from zero
        {-1001, 0, 0.5f, 1.f, -501},        //
        {30000, 30000, 1.f, 1.f, 32767},    // the sum clamped, not wrapped
        {-30000, -30000, 1.f, 1.f, -32768}, //
        {12000, -2000, 0.25f, 1.f, 1000},   // 3000 - 2000
        {12000, 5000, 0.f, 0.f, 0},         // both silent
    };
    for (const Case& c : cases) {
        AudioMixer m(4, 1);
        m.play(samples(std::vector<std::int16_t>(64, c.a)), false, c.va);
        m.play(samples(std::vector<std::int16_t>(64, c.b)), false, c.vb);
        const std::vector<std::int16_t> out = render(m, 64);
        EXPECT_EQ(out.front(), c.expected) << c.a << " at " << c.va << " + " << c.b << " at " << c.vb;
        EXPECT_EQ(out.back(), c.expected);
    }
}

TEST(AudioMixerTest, VolumeChangesStopAndPauseFadeWithoutAJump) {
    AudioMixer m(4, 1);
    const int voice = m.play(samples(std::vector<std::int16_t>(20000, 12800)), false, 1.f);
    render(m, 100);
    m.setVolume(voice, 0.5f);
    std::vector<std::int16_t> out = render(m, 200);
    // 1/128 of the volume a frame, then steady at the new volume.
    EXPECT_EQ(out[0], 12700);
    EXPECT_EQ(out[63], 6400);
    EXPECT_EQ(out[199], 6400);

    m.pause(voice);
    EXPECT_TRUE(m.isPlaying(voice)); // paused still counts as playing
    out = render(m, 1000);
    EXPECT_EQ(out[0], 6300);
    EXPECT_EQ(out[63], 0);
    EXPECT_TRUE(std::all_of(out.begin() + 63, out.end(), [](std::int16_t s) { return s == 0; }));
    m.resume(voice);
    out = render(m, 200);
    EXPECT_EQ(out[0], 100);
    EXPECT_EQ(out[199], 6400);

    m.stop(voice);
    EXPECT_FALSE(m.isPlaying(voice)); // at once, though it still fades
    out = render(m, 200);
    EXPECT_LE(biggestStep(out), 101);
    EXPECT_EQ(out[0], 6300);
    EXPECT_TRUE(std::all_of(out.begin() + 63, out.end(), [](std::int16_t s) { return s == 0; }));
    m.resume(voice); // stale: stays stopped
    m.setVolume(voice, 1.f);
    out = render(m, 50);
    EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](std::int16_t s) { return s == 0; }));
}

TEST(AudioMixerTest, APauseHoldsThePlaceWhereItsFadeEnded) {
    AudioMixer m(4, 1);
    const int voice = m.play(samples(ramp(3000, 1000)), false, 1.f);
    render(m, 100); // samples 1000..1099
    m.pause(voice);
    std::vector<std::int16_t> out = render(m, 500);
    EXPECT_EQ(out[0], std::lround(1100 * 127.0 / 128)); // the fade reads on from sample 100
    m.resume(voice);
    out = render(m, 200);
    // The fade took 128 samples; the resumed sound goes on from the next one.
    EXPECT_EQ(out[0], std::lround(1228 * 1.0 / 128));
    EXPECT_EQ(out[199], 1228 + 199);
}

TEST(AudioMixerTest, LoopsWrapInsideABlockAndEmptyLoopsEnd) {
    AudioMixer m(4, 1);
    const std::vector<std::int16_t> clip = {5, -6, 7, -8, 9};
    const int voice = m.play(samples(clip), true, 1.f);
    const std::vector<std::int16_t> out = render(m, 23, 7);
    for (std::size_t i = 0; i < out.size(); ++i)
        EXPECT_EQ(out[i], clip[i % clip.size()]) << i;
    EXPECT_TRUE(m.isPlaying(voice));

    const int empty = m.play(samples({}), true, 1.f);
    ASSERT_GE(empty, 0);
    render(m, 10);
    EXPECT_FALSE(m.isPlaying(empty)); // a loop of nothing ends rather than spinning
    EXPECT_TRUE(m.isPlaying(voice));
}

TEST(AudioMixerTest, ChannelsAreReservedReusedAndMoreAreMadeWhenAllAreBusy) {
    AudioMixer m(4, 1);
    // Effects never take the reserved channel 0; when channels 1-3 are busy there are twice
    // as many.
    std::vector<int> voices;
    for (int i = 0; i < 4; ++i)
        voices.push_back(m.play(samples(std::vector<std::int16_t>(100, 1)), false, 1.f));
    for (int v : voices) {
        ASSERT_GE(v, 0);
        EXPECT_NE(v & 1023, 0);
        EXPECT_TRUE(m.isPlaying(v));
    }
    EXPECT_EQ(m.channels(), 8);

    // A channel whose sound ended goes to the next one; the old voice's number no longer
    // reaches it.
    render(m, 100);
    const int later = m.play(samples(std::vector<std::int16_t>(100, 1)), false, 1.f);
    EXPECT_EQ(later & 1023, voices[0] & 1023);
    EXPECT_FALSE(m.isPlaying(voices[0]));
    m.stop(voices[0]);
    m.pause(voices[0]);
    EXPECT_TRUE(m.isPlaying(later));
    EXPECT_EQ(render(m, 1)[0], 1); // neither paused nor stopped

    // At most kMaxChannels: every one busy, a play finds none.
    AudioMixer full(2, 1);
    int played = 0;
    while (full.play(samples({1}), true, 0.f) >= 0)
        ++played;
    EXPECT_EQ(played, AudioMixer::kMaxChannels - 1);
    EXPECT_EQ(full.channels(), AudioMixer::kMaxChannels);
}

TEST(AudioMixerTest, SoundOnTheReservedChannelIsReplacedAndFadesOutBeside) {
    AudioMixer m(4, 1);
    const int first = m.play(samples(std::vector<std::int16_t>(5000, 8000)), true, 1.f, 0);
    ASSERT_EQ(first & 1023, 0);
    const int effect = m.play(samples(std::vector<std::int16_t>(5000, 100)), false, 1.f);
    render(m, 50);
    const int second = m.play(samples(std::vector<std::int16_t>(5000, -8000)), true, 1.f, 0);
    ASSERT_EQ(second & 1023, 0);
    EXPECT_NE(second, first);
    EXPECT_FALSE(m.isPlaying(first));
    EXPECT_TRUE(m.isPlaying(second));
    EXPECT_TRUE(m.isPlaying(effect)); // the replaced sound fades on a free channel
    const std::vector<std::int16_t> out = render(m, 300);
    EXPECT_EQ(out[0], std::lround(8000 * 127.0 / 128 - 8000 + 100));
    EXPECT_EQ(out[299], -8000 + 100);
    m.stop(first); // stale: the second plays on
    EXPECT_TRUE(m.isPlaying(second));
    EXPECT_EQ(m.play(samples({1}), false, 1.f, 9), -1); // no such channel
}

// A mono 16-bit WAV (or another encoding of the same samples) with a chunk before "fmt ".
struct WavFile {
    int rate = AudioMixer::kRate;
    int channels = 1;
    int bits = 16;
    bool real = false; // 32-bit float
    std::vector<std::int16_t> samples;

    std::vector<std::uint8_t> bytes() const {
        std::vector<std::uint8_t> data;
        auto put = [&](std::uint32_t v, int n) {
            for (int i = 0; i < n; ++i)
                data.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
        };
        for (std::int16_t s : samples)
            for (int c = 0; c < channels; ++c) {
                if (real) {
                    float f = static_cast<float>(s) / 32768.f;
                    std::uint32_t u;
                    std::memcpy(&u, &f, 4);
                    put(u, 4);
                } else if (bits == 8) {
                    put(static_cast<std::uint32_t>((s >> 8) + 128), 1);
                } else {
                    put(static_cast<std::uint32_t>(static_cast<std::int32_t>(s) * (1 << (bits - 16))),
                        bits / 8);
                }
            }
        std::vector<std::uint8_t> b;
        auto tag = [&](const char* t) {
            for (int i = 0; i < 4; ++i)
                b.push_back(static_cast<std::uint8_t>(t[i]));
        };
        auto put32 = [&](std::uint32_t v) {
            for (int i = 0; i < 4; ++i)
                b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
        };
        auto put16 = [&](std::uint32_t v) {
            b.push_back(static_cast<std::uint8_t>(v));
            b.push_back(static_cast<std::uint8_t>(v >> 8));
        };
        const std::uint32_t block = static_cast<std::uint32_t>(channels * bits / 8);
        tag("RIFF");
        put32(static_cast<std::uint32_t>(4 + 12 + 24 + 8 + data.size()));
        tag("WAVE");
        tag("LIST");
        put32(3);
        for (char c : {'a', 'b', 'c', '\0'})
            b.push_back(static_cast<std::uint8_t>(c)); // odd-sized, with its pad byte
        tag("fmt ");
        put32(16);
        put16(real ? 3 : 1);
        put16(static_cast<std::uint32_t>(channels));
        put32(static_cast<std::uint32_t>(rate));
        put32(static_cast<std::uint32_t>(rate) * block);
        put16(block);
        put16(static_cast<std::uint32_t>(bits));
        tag("data");
        put32(static_cast<std::uint32_t>(data.size()));
        b.insert(b.end(), data.begin(), data.end());
        return b;
    }
};

class WavStreamTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("wav_stream_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    std::shared_ptr<AudioClip> clip(const WavFile& w, const std::string& name = "Clip") {
        const auto b = w.bytes();
        std::ofstream(dir_ / (name + ".wav"), std::ios::binary)
            .write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
        return AudioClip::loadFile(dir_ / (name + ".wav"), name);
    }
    std::filesystem::path dir_;
};

TEST_F(WavStreamTest, MusicStreamedThroughTheMixerIsItsSamplesOverAndOver) {
    WavFile w;
    w.samples = ramp(5000, -2500);
    auto c = clip(w);
    ASSERT_NE(c, nullptr);
    std::string why;
    EXPECT_EQ(WavStream::readAll(*c, nullptr, why), w.samples) << why; // no converter needed

    AudioMixer m(4, 1);
    const int voice = m.play(WavStream::open(*c, nullptr, why), true, 1.f, 0);
    ASSERT_GE(voice, 0) << why;
    const std::vector<std::int16_t> out = render(m, 12345, 512);
    for (std::size_t i = 0; i < out.size(); ++i)
        ASSERT_EQ(out[i], w.samples[i % w.samples.size()]) << i;
    EXPECT_TRUE(m.isPlaying(voice));

    // Once through when it does not loop.
    const int once = m.play(WavStream::open(*c, nullptr, why), false, 1.f, 0);
    render(m, 5100);
    EXPECT_FALSE(m.isPlaying(once));
}

TEST_F(WavStreamTest, OtherEncodingsAndFormatsAreConvertedToTheMixers) {
    std::vector<std::int16_t> signal(4000);
    for (std::size_t i = 0; i < signal.size(); ++i)
        signal[i] = static_cast<std::int16_t>(256 * std::lround(100 * std::sin(0.01 * double(i))));
    std::string why;
    std::string error;
    const SdlLibrary* sdl = SdlLibrary::get(error);
    ASSERT_NE(sdl, nullptr) << error;
    // SDL converts through float, so a sample may come back one step lower.
    struct Case {
        int bits;
        bool real;
    } cases[] = {{8, false}, {24, false}, {32, false}, {32, true}};
    for (const Case& k : cases) {
        WavFile w;
        w.bits = k.bits;
        w.real = k.real;
        w.samples = signal;
        auto c = clip(w);
        ASSERT_NE(c, nullptr) << k.bits;
        EXPECT_EQ(WavStream::open(*c, nullptr, why), nullptr); // needs SDL's converter
        EXPECT_NE(why.find("converter"), std::string::npos) << why;
        why.clear();
        const std::vector<std::int16_t> got = WavStream::readAll(*c, sdl, why);
        ASSERT_EQ(got.size(), signal.size()) << k.bits << " bits: " << why;
        for (std::size_t i = 0; i < got.size(); ++i)
            ASSERT_NEAR(got[i], signal[i], 1) << k.bits << " bits, sample " << i;
    }

    // 44.1 kHz stereo: half the frames, one channel, the same level, to its last frame (the
    // converter holds back the end of a clip for its resampler).
    WavFile wide;
    wide.rate = 44100;
    wide.channels = 2;
    wide.samples.assign(44100, 6000);
    auto c = clip(wide, "Wide");
    const std::vector<std::int16_t> got = WavStream::readAll(*c, sdl, why);
    EXPECT_NEAR(static_cast<double>(got.size()), 22050, 1);
    ASSERT_GT(got.size(), 22000u);
    EXPECT_NEAR(got[21990], 6000, 30);
    ASSERT_GT(got.size(), 4000u);
    EXPECT_NEAR(got[2000], 6000, 30);
}

TEST_F(WavStreamTest, UnplayableClipsAreNamedAndACutFileEndsTheClip) {
    WavFile adpcm;
    adpcm.samples = ramp(10);
    auto b = adpcm.bytes();
    b[32] = 2; // the format tag of MS ADPCM
    std::ofstream(dir_ / "Adpcm.wav", std::ios::binary)
        .write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
    std::vector<std::string> errors;
    const int id = Log::addCallback([&](const std::string& m, const std::string&, LogKind k) {
        if (k == LogKind::Error) errors.push_back(m);
    });
    Log::setQuiet(true);
    EXPECT_EQ(AudioClip::loadFile(dir_ / "Adpcm.wav", "Adpcm"), nullptr); // refused at load
    Log::removeCallback(id);
    Log::setQuiet(false);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Adpcm.wav: unsupported sample encoding (format 2"), std::string::npos)
        << errors[0];

    WavFile w;
    w.samples = ramp(3000);
    auto c = clip(w);
    ASSERT_NE(c, nullptr);
    std::string why;
    auto stream = WavStream::open(*c, nullptr, why);
    ASSERT_NE(stream, nullptr);
    // The file cut short after the clip was loaded: it plays what is there, then ends.
    std::filesystem::resize_file(dir_ / "Clip.wav", c->dataOffset() + 2000);
    std::vector<std::int16_t> out(3000);
    EXPECT_EQ(stream->read(out.data(), 3000), 1000);
    EXPECT_EQ(stream->read(out.data(), 3000), 0);
    std::filesystem::remove(dir_ / "Clip.wav");
    EXPECT_EQ(WavStream::open(*c, nullptr, why), nullptr);
    EXPECT_NE(why.find("Clip.wav"), std::string::npos) << why;
}

// Every clip the game ships, played through the mixer as the game plays it (an effect read
// whole, music streamed from its file), comes out as the samples its file holds.
TEST(GameClipsTest, EachClipIsPlayedAsItsFileHoldsIt) {
    int clips = 0;
    for (const auto& entry : std::filesystem::directory_iterator(FENCING_CLIPS_DIR)) {
        if (entry.path().extension() != ".wav") continue;
        ++clips;
        const std::string name = entry.path().filename().string();
        // The samples straight from the file: the "data" chunk after the RIFF header.
        std::ifstream in(entry.path(), std::ios::binary);
        const std::vector<char> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::size_t at = 12;
        std::vector<std::int16_t> expected;
        while (at + 8 <= b.size()) {
            std::uint32_t size;
            std::memcpy(&size, b.data() + at + 4, 4);
            if (std::memcmp(b.data() + at, "data", 4) == 0) {
                expected.resize(size / 2);
                std::memcpy(expected.data(), b.data() + at + 8, expected.size() * 2);
                break;
            }
            at += 8 + size + (size & 1u);
        }
        ASSERT_FALSE(expected.empty()) << name;

        auto clip = AudioClip::loadFile(entry.path(), name);
        ASSERT_NE(clip, nullptr) << name;
        std::string why;
        AudioMixer m(4, 1);
        const bool music = name.starts_with("BGM_");
        const int voice = music ? m.play(WavStream::open(*clip, nullptr, why), false, 1.f, 0)
                                : m.play(samples(WavStream::readAll(*clip, nullptr, why)), false, 1.f);
        ASSERT_GE(voice, 0) << name << ": " << why;
        const std::vector<std::int16_t> out = render(m, static_cast<int>(expected.size()) + 100, 512);
        ASSERT_TRUE(std::equal(expected.begin(), expected.end(), out.begin())) << name;
        EXPECT_TRUE(std::all_of(out.end() - 100, out.end(), [](std::int16_t s) { return s == 0; })) << name;
        EXPECT_FALSE(m.isPlaying(voice)) << name;
    }
    EXPECT_GE(clips, 30);
}

} // namespace
