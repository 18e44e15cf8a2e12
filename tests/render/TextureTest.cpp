#include "engine/render/Texture.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// A raw image file: the tag, width and height, then the given levels' bytes.
std::filesystem::path writeRaw(const std::string& name, int width, int height,
                               const std::vector<std::vector<std::uint8_t>>& levels) {
    const auto path = std::filesystem::temp_directory_path() / ("fencing_texture_" + name + ".rgba");
    std::ofstream out(path, std::ios::binary);
    out.write(engine::Texture::kRawTag, sizeof engine::Texture::kRawTag);
    for (const int v : {width, height})
        for (int shift = 0; shift < 32; shift += 8)
            out.put(static_cast<char>((v >> shift) & 0xFF));
    for (const auto& level : levels)
        out.write(reinterpret_cast<const char*>(level.data()), static_cast<std::streamsize>(level.size()));
    return path;
}

std::vector<std::uint8_t> texels(int count, std::uint8_t first) {
    std::vector<std::uint8_t> v(static_cast<std::size_t>(count) * 4u);
    for (std::size_t i = 0; i < v.size(); ++i)
        v[i] = static_cast<std::uint8_t>(first + i);
    return v;
}

struct LogErrors {
    std::vector<std::string> messages;
    int id = engine::Log::addCallback([this](const std::string& m, const std::string&, engine::LogKind k) {
        if (k == engine::LogKind::Error) messages.push_back(m);
    });
    LogErrors() { engine::Log::setQuiet(true); }
    ~LogErrors() {
        engine::Log::removeCallback(id);
        engine::Log::setQuiet(false);
    }
};

// A raw 4x2 image with its levels 2x1 and 1x1: known without decoding, each level read
// back by bands as written, and the pixels read whole when asked for.
TEST(Texture, ARawImageIsReadLevelByLevelInBands) {
    const auto level0 = texels(8, 0), level1 = texels(2, 100), level2 = texels(1, 200);
    const auto path = writeRaw("mips", 4, 2, {level0, level1, level2});
    auto tex = engine::Texture::loadFile(path, "mips", true);
    ASSERT_NE(tex, nullptr);
    EXPECT_EQ(tex->width(), 4);
    EXPECT_EQ(tex->height(), 2);
    EXPECT_TRUE(tex->rowsInFile());
    EXPECT_EQ(tex->levelsInFile(), 3);

    std::vector<std::uint8_t> got;
    std::vector<int> bands;
    EXPECT_TRUE(tex->streamRows(0, 1, [&](int first, int rows, const std::uint8_t* rgba) {
        bands.push_back(first);
        got.insert(got.end(), rgba, rgba + rows * 16);
    }));
    EXPECT_EQ(bands, (std::vector<int>{0, 1}));
    EXPECT_EQ(got, level0);
    got.clear();
    EXPECT_TRUE(tex->streamRows(1, 8, [&](int, int rows, const std::uint8_t* rgba) {
        got.insert(got.end(), rgba, rgba + rows * 8);
    }));
    EXPECT_EQ(got, level1);
    EXPECT_FALSE(tex->streamRows(3, 8, [](int, int, const std::uint8_t*) {}));

    // Row 1, column 2 of level 0: texel 6.
    EXPECT_EQ(tex->pixel(2, 1), 0x18191A1Bu);
    EXPECT_FALSE(tex->rowsInFile());
    EXPECT_EQ(tex->pixels(), level0);
    std::filesystem::remove(path);
}

// A raw file of the wrong length is refused at load, naming it; one cut short after it was
// opened gives white rows with a message, never stale or missing memory.
TEST(Texture, ADamagedRawImageIsNamedAndNeverReadPastItsEnd) {
    LogErrors log;
    const auto shortFile = writeRaw("short", 4, 2, {texels(7, 0)});
    EXPECT_EQ(engine::Texture::loadFile(shortFile, "short"), nullptr);
    ASSERT_EQ(log.messages.size(), 1u);
    EXPECT_NE(log.messages[0].find(shortFile.string()), std::string::npos) << log.messages[0];

    const auto cut = writeRaw("cut", 4, 2, {texels(8, 0)});
    auto tex = engine::Texture::loadFile(cut, "cut");
    ASSERT_NE(tex, nullptr);
    EXPECT_EQ(tex->levelsInFile(), 1);
    std::filesystem::resize_file(cut, engine::Texture::kRawHeaderSize + 16);
    std::vector<std::uint8_t> got;
    tex->streamRows(0, 1, [&](int, int rows, const std::uint8_t* rgba) {
        got.insert(got.end(), rgba, rgba + rows * 16);
    });
    ASSERT_EQ(got.size(), 32u);
    EXPECT_EQ(std::vector<std::uint8_t>(got.begin(), got.begin() + 16),
              std::vector<std::uint8_t>(texels(4, 0)));
    EXPECT_EQ(std::vector<std::uint8_t>(got.begin() + 16, got.end()), std::vector<std::uint8_t>(16, 255));
    EXPECT_EQ(log.messages.size(), 2u);
    std::filesystem::remove(shortFile);
    std::filesystem::remove(cut);
}

} // namespace

TEST(Texture, AWhiteImageWithAlphaKeepsOneByteAPixelUntilItIsReplaced) {
    // Three by two, one alpha byte short: the missing pixel reads as clear white.
    auto tex = engine::Texture::whiteWithAlpha("glyphs", 3, 2, {0, 64, 128, 192, 255});
    ASSERT_TRUE(tex->alphaOnly());
    EXPECT_EQ(tex->pixels().size(), 6u);
    EXPECT_EQ(tex->pixel(0, 0), 0xFFFFFF00u);
    EXPECT_EQ(tex->pixel(1, 1), 0xFFFFFFFFu);
    EXPECT_EQ(tex->pixel(2, 1), 0xFFFFFF00u);
    EXPECT_EQ(tex->pixel(3, 0), 0u);
    // Made in memory, it keeps its pixels for another GL context.
    tex->releasePixels();
    EXPECT_EQ(tex->pixel(2, 0), 0xFFFFFF80u);

    const auto version = tex->version();
    tex->setPixels(1, 1, {10, 20, 30, 40});
    EXPECT_FALSE(tex->alphaOnly());
    EXPECT_GT(tex->version(), version);
    EXPECT_EQ(tex->pixel(0, 0), 0x0A141E28u);
}
