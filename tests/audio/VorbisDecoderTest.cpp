// Ogg Vorbis clips made here from a generated tone (encoded with libvorbisenc), read the way
// the game reads them: whole for an effect, streamed through the mixer for music.
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/DeviceAudioBackend.h"
#include "engine/audio/WavStream.h"
#include "engine/core/Log.h"
#include "engine/core/SdlLibrary.h"

#include <gtest/gtest.h>
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <numbers>
#include <unistd.h>

using namespace engine;

namespace {

constexpr double kToneHz = 440.0;
constexpr double kToneLevel = 0.5;

double tone(double seconds) {
    return kToneLevel * std::sin(2.0 * std::numbers::pi * kToneHz * seconds);
}

// `seconds` of the tone at `rate` Hz on every one of `channels` channels, as an Ogg Vorbis file.
std::vector<std::uint8_t> encodeTone(int rate, int channels, double seconds) {
    std::vector<std::uint8_t> out;
    auto write = [&](const ogg_page& page) {
        out.insert(out.end(), page.header, page.header + page.header_len);
        out.insert(out.end(), page.body, page.body + page.body_len);
    };
    vorbis_info vi;
    vorbis_info_init(&vi);
    EXPECT_EQ(vorbis_encode_init_vbr(&vi, channels, rate, 0.6f), 0);
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_dsp_state vd;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block vb;
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, 7);
    ogg_packet header, comments, codebooks;
    vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codebooks);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &comments);
    ogg_stream_packetin(&os, &codebooks);
    ogg_page page;
    while (ogg_stream_flush(&os, &page))
        write(page);

    const int frames = static_cast<int>(seconds * rate);
    auto drain = [&] {
        ogg_packet packet;
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            while (vorbis_bitrate_flushpacket(&vd, &packet)) {
                ogg_stream_packetin(&os, &packet);
                // Small pages, so that a test can damage one of many.
                while (ogg_stream_flush(&os, &page))
                    write(page);
            }
        }
    };
    for (int at = 0; at < frames; at += 1024) {
        const int n = std::min(1024, frames - at);
        float** buffer = vorbis_analysis_buffer(&vd, n);
        for (int i = 0; i < n; ++i)
            for (int c = 0; c < channels; ++c)
                buffer[c][i] = static_cast<float>(tone(static_cast<double>(at + i) / rate));
        vorbis_analysis_wrote(&vd, n);
        drain();
    }
    vorbis_analysis_wrote(&vd, 0);
    drain();
    while (ogg_stream_flush(&os, &page))
        write(page);
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return out;
}

// The square root of the mean squared difference from the tone (as the mixer's samples).
double toneError(const std::vector<std::int16_t>& got, std::size_t skip) {
    double sum = 0;
    for (std::size_t i = skip; i < got.size(); ++i) {
        const double d = got[i] / 32768.0 - tone(static_cast<double>(i) / AudioMixer::kRate);
        sum += d * d;
    }
    return std::sqrt(sum / static_cast<double>(got.size() - skip));
}

// `frames` of the mix, asked for in blocks as the audio thread asks.
std::vector<std::int16_t> render(AudioMixer& m, int frames) {
    std::vector<std::int16_t> out(static_cast<std::size_t>(frames));
    for (int at = 0; at < frames; at += 512)
        m.mix(out.data() + at, std::min(512, frames - at));
    return out;
}

class VorbisDecoderTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("vorbis_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_);
        sdl_ = SdlLibrary::get(error_);
        ASSERT_NE(sdl_, nullptr) << error_;
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    std::filesystem::path write(const std::string& name, const std::vector<std::uint8_t>& bytes) {
        std::ofstream(dir_ / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return dir_ / name;
    }
    std::shared_ptr<AudioClip> clip(const std::string& name, const std::vector<std::uint8_t>& bytes) {
        return AudioClip::loadFile(write(name, bytes), name);
    }

    std::filesystem::path dir_;
    std::string error_;
    const SdlLibrary* sdl_ = nullptr;
};

TEST_F(VorbisDecoderTest, AClipIsDecodedToTheToneItHolds) {
    struct Case {
        int rate;
        int channels;
    } cases[] = {{AudioMixer::kRate, 1}, {44100, 2}, {11025, 1}};
    for (const Case& k : cases) {
        const std::string name = "Tone" + std::to_string(k.rate) + "x" + std::to_string(k.channels) + ".ogg";
        auto c = clip(name, encodeTone(k.rate, k.channels, 1.0));
        ASSERT_NE(c, nullptr) << name;
        EXPECT_EQ(c->encoding(), AudioClip::Encoding::Vorbis);
        EXPECT_EQ(c->frequency(), k.rate);
        EXPECT_EQ(c->samples(), k.rate) << name;
        std::string why;
        // The mixer's own format needs no converter; the others are converted by SDL.
        const bool mixFormat = k.rate == AudioMixer::kRate && k.channels == 1;
        const std::vector<std::int16_t> got = WavStream::readAll(*c, mixFormat ? nullptr : sdl_, why);
        EXPECT_EQ(why, "") << name;
        // A second at the mixer's rate, whatever the clip's own.
        ASSERT_NEAR(static_cast<double>(got.size()), AudioMixer::kRate, mixFormat ? 0 : 1) << name;
        // Vorbis is lossy: the tone comes back within a small part of its level, with
        // its level and phase (a delay or a halved level would be far off).
        EXPECT_LT(toneError(got, 64), 0.01) << name;
        const auto peak = *std::max_element(got.begin(), got.end());
        EXPECT_NEAR(peak / 32768.0, kToneLevel, 0.02) << name;
    }
}

TEST_F(VorbisDecoderTest, MusicStreamsAndWrapsToItsStartWhenItLoops) {
    for (const int rate : {AudioMixer::kRate, 44100}) {
        auto c = clip("Theme" + std::to_string(rate) + ".ogg", encodeTone(rate, 1, 0.3));
        ASSERT_NE(c, nullptr);
        std::string why;
        const std::vector<std::int16_t> whole = WavStream::readAll(*c, sdl_, why);
        ASSERT_GT(whole.size(), 6000u) << why;

        AudioMixer m(4, 1);
        const int voice = m.play(WavStream::open(*c, sdl_, why), true, 1.f, 0);
        ASSERT_GE(voice, 0) << why;
        const std::vector<std::int16_t> out = render(m, static_cast<int>(whole.size()) * 5 / 2);
        for (std::size_t i = 0; i < out.size(); ++i)
            ASSERT_EQ(out[i], whole[i % whole.size()]) << rate << " Hz, frame " << i;
        EXPECT_TRUE(m.isPlaying(voice));

        AudioMixer fresh(4, 1);
        const int once = fresh.play(WavStream::open(*c, sdl_, why), false, 1.f, 0);
        const std::vector<std::int16_t> single = render(fresh, static_cast<int>(whole.size()) + 600);
        EXPECT_TRUE(std::equal(whole.begin(), whole.end(), single.begin())) << rate;
        EXPECT_TRUE(std::all_of(single.begin() + static_cast<std::ptrdiff_t>(whole.size()), single.end(),
                                [](std::int16_t s) { return s == 0; }))
            << rate;
        EXPECT_FALSE(fresh.isPlaying(once)) << rate;
    }
}

// A damaged or cut file is named in a message; what can be decoded plays, and nothing breaks.
TEST_F(VorbisDecoderTest, DamagedAndCutFilesAreNamedAndPlayWhatTheyHold) {
    const std::vector<std::uint8_t> good = encodeTone(AudioMixer::kRate, 1, 1.0);
    // The pages' offsets: the headers take the first two, the samples the rest.
    std::vector<std::size_t> pages;
    for (std::size_t i = 0; i + 4 <= good.size(); ++i)
        if (std::equal(good.begin() + static_cast<std::ptrdiff_t>(i),
                       good.begin() + static_cast<std::ptrdiff_t>(i) + 4, "OggS"))
            pages.push_back(i);
    ASSERT_GE(pages.size(), 5u);
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        bool plays;      // some of the tone comes out
        const char* why; // in the message
    };
    std::vector<Case> cases;
    auto flipped = good;
    flipped[pages[1] + 40] ^= 0x5a; // in the codebooks
    cases.push_back({"Codebooks.ogg", flipped, false, "Codebooks.ogg"});
    flipped = good;
    flipped[(pages[3] + pages[4]) / 2] ^= 0x5a; // in a page of samples
    cases.push_back({"Gap.ogg", flipped, true, "a gap in the data was skipped"});
    // Cut two thirds of the way through the samples' pages, mid-page.
    const std::size_t cut = pages[2] + (good.size() - pages[2]) * 2 / 3;
    cases.push_back({"Cut.ogg",
                     {good.begin(), good.begin() + static_cast<std::ptrdiff_t>(cut)},
                     true,
                     "the file is cut short"});
    cases.push_back({"Headers.ogg",
                     {good.begin(), good.begin() + static_cast<std::ptrdiff_t>(pages[1] + 30)},
                     false,
                     "Headers.ogg"});

    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::vector<std::string> messages;
    const int id =
        Log::addCallback([&](const std::string& m, const std::string&, LogKind) { messages.push_back(m); });
    Log::setQuiet(true);
    {
        auto backend = DeviceAudioBackend::open();
        ASSERT_NE(backend, nullptr);
        for (const Case& k : cases) {
            messages.clear();
            auto c = clip(k.name, k.bytes);
            ASSERT_NE(c, nullptr) << k.name; // its first page is whole
            const int effect = backend->play(*c, false, 1.f, false);
            backend->play(*c, false, 1.f, false); // said once
            EXPECT_EQ(effect >= 0, k.plays) << k.name;
            ASSERT_EQ(messages.size(), 1u) << k.name;
            EXPECT_NE(messages[0].find(std::string(k.name) + ": "), std::string::npos) << messages[0];
            EXPECT_NE(messages[0].find(k.why), std::string::npos) << messages[0];
            if (k.plays) {
                ASSERT_NE(c->decoded, nullptr);
                EXPECT_GT(c->decoded->size(), 10000u) << k.name;
            }
            // As music it plays until the damage or the end, or is refused with the file named.
            messages.clear();
            const int music = backend->play(*c, true, 1.f, true);
            EXPECT_EQ(music >= 0, k.plays) << k.name;
            if (!k.plays) {
                ASSERT_EQ(messages.size(), 1u) << k.name;
                EXPECT_NE(messages[0].find(k.name), std::string::npos) << messages[0];
            }
            backend->stop(music);
            backend->stop(effect);
        }
    }
    Log::removeCallback(id);
    Log::setQuiet(false);
}

} // namespace

namespace {

// Without a usable libvorbisfile an Ogg clip is silent and the library is named. The library
// is loaded once a run, so the test runs itself again with a broken one found first.
TEST(VorbisLibraryTest, AMissingLibraryIsNamedAndTheClipStaysSilent) {
    if (const char* file = std::getenv("FENCING_BROKEN_VORBIS_CLIP")) {
        auto c = AudioClip::loadFile(file, "Theme");
        ASSERT_NE(c, nullptr);
        std::string why;
        EXPECT_TRUE(WavStream::readAll(*c, nullptr, why).empty());
        EXPECT_NE(why.find("cannot load libvorbisfile (libvorbisfile.so.3, libvorbisfile.so): "),
                  std::string::npos)
            << why;
        why.clear();
        EXPECT_EQ(WavStream::open(*c, nullptr, why), nullptr);
        EXPECT_NE(why.find("libvorbisfile"), std::string::npos) << why;
        return;
    }
    const auto dir =
        std::filesystem::temp_directory_path() / ("vorbis_missing_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    for (const char* name : {"libvorbisfile.so.3", "libvorbisfile.so"})
        std::ofstream(dir / name) << "not a library";
    const std::vector<std::uint8_t> ogg = encodeTone(AudioMixer::kRate, 1, 0.2);
    std::ofstream(dir / "Theme.ogg", std::ios::binary)
        .write(reinterpret_cast<const char*>(ogg.data()), static_cast<std::streamsize>(ogg.size()));
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    const std::string command =
        "LD_LIBRARY_PATH='" + dir.string() + "' FENCING_BROKEN_VORBIS_CLIP='" + (dir / "Theme.ogg").string() +
        "' '" + self + "' --gtest_filter=VorbisLibraryTest.* > '" + (dir / "out.txt").string() + "' 2>&1";
    const int status = std::system(command.c_str());
    std::ifstream in(dir / "out.txt");
    const std::string out((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(status, 0) << out;
    EXPECT_NE(out.find("[  PASSED  ] 1 test"), std::string::npos) << out;
    std::filesystem::remove_all(dir);
}

} // namespace
