/*
 * Checks the generated sprite atlas from three sides: its JSON against the PNG pages, the sprite
 * names used by code and layouts against the JSON, and the raw pages against the same PNGs. The
 * tests read the description through GeneratedOutput::atlas() and reach pixels through
 * pageImage(), whose cache they share, so a page is decoded once however many sprites lie on it.
 * Pages count from 0, and that index picks both the .png and the .rgba file.
 */
#include "GeneratedOutput.h"
#include "SpriteReferenceScanner.h"

#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <map>
#include <sstream>

namespace {
int pageCount() {
    // An atlas without a "pages" entry counts as a single page.
    return GeneratedOutput::atlas().value("pages", 1);
}
// A page's file without its extension: UI/Atlas for the first, UI/Atlas_<n> for the others.
std::string pageFile(int page) {
    return GeneratedOutput::root() + "/UI/Atlas" + (page == 0 ? "" : "_" + std::to_string(page));
}
const GeneratedOutput::Image& pageImage(int page) {
    // The cache lives as long as the test program. Inserting into a std::map leaves references to
    // its other elements valid, so a caller may keep one page's image while another is loaded.
    static std::map<int, GeneratedOutput::Image> images;
    auto it = images.find(page);
    if (it == images.end())
        it = images.emplace(page, GeneratedOutput::loadPng(pageFile(page) + ".png")).first;
    return it->second;
}
const GeneratedOutput::Image& imageOf(const nlohmann::json& sprite) {
    // A sprite without a "page" entry lies on page 0, the same default the rect test uses.
    return pageImage(sprite.value("page", 0));
}
} // namespace

TEST(AtlasOutput, JsonMatchesThePngsAndEveryRectLiesInside) {
    const auto& atlas = GeneratedOutput::atlas();
    ASSERT_TRUE(atlas.is_object()) << "UI/Atlas.json is missing or not JSON";
    ASSERT_GE(pageCount(), 1);
    for (int page = 0; page < pageCount(); ++page) {
        const auto& img = pageImage(page);
        // Stops here because the size comparisons below mean nothing for an image without pixels.
        ASSERT_GT(img.width, 0) << pageFile(page) << ".png cannot be read";
        // The JSON holds one width and height for the whole atlas, so the pages must share the
        // same size.
        EXPECT_EQ(atlas.at("width").get<int>(), img.width) << page;
        EXPECT_EQ(atlas.at("height").get<int>(), img.height) << page;
        EXPECT_LE(img.width, 4096);
        EXPECT_LE(img.height, 4096);
    }
    ASSERT_GT(atlas.at("sprites").size(), 100u);
    for (const auto& [name, r] : atlas.at("sprites").items()) {
        const int page = r.value("page", 0);
        // Checked before pageImage(), so that a wrong index ends the test with the sprite's name
        // instead of loading a page outside the atlas.
        ASSERT_TRUE(page >= 0 && page < pageCount()) << name << " on page " << page;
        const auto& img = pageImage(page);
        const int x = r.at("x"), y = r.at("y"), w = r.at("w"), h = r.at("h");
        const auto border = r.at("border").get<std::vector<int>>();
        ASSERT_EQ(border.size(), 4u) << name;
        // A rect may touch the page's edge: on a page 4096 wide, x 4000 with w 96 ends at exactly
        // 4096 and passes.
        EXPECT_TRUE(w > 0 && h > 0 && x >= 0 && y >= 0 && x + w <= img.width && y + h <= img.height)
            << name << " rect " << r.dump() << " is not inside " << img.width << "x" << img.height;
        // Entries 0 and 2 share the width, 1 and 3 the height. Borders may use up the whole rect:
        // 10 and 10 fit a width of 20, 10 and 11 do not.
        EXPECT_TRUE(border[0] >= 0 && border[1] >= 0 && border[2] >= 0 && border[3] >= 0 &&
                    border[0] + border[2] <= w && border[1] + border[3] <= h)
            << name << " border " << r.at("border").dump() << " does not fit its " << w << "x" << h
            << " rect";
    }
}

TEST(AtlasOutput, SpritesAreVisibleAndWhiteIsSolidWhite) {
    const auto& sprites = GeneratedOutput::atlas().at("sprites");
    for (const auto& [name, r] : sprites.items()) {
        const auto& img = imageOf(r);
        ASSERT_GT(img.width, 0);
        int opaque = 0;
        for (int y = r.at("y").get<int>(); y < r.at("y").get<int>() + r.at("h").get<int>(); ++y) {
            for (int x = r.at("x").get<int>(); x < r.at("x").get<int>() + r.at("w").get<int>(); ++x) {
                // Adds 1 for a texel whose alpha is at least 129; fainter texels do not make a
                // sprite visible.
                opaque += img.pixel(x, y)[3] > 128;
            }
        }
        EXPECT_GT(opaque, 0) << "sprite " << name << " is fully transparent";
    }
    const auto& white = sprites.at("white");
    const auto& img = imageOf(white);
    for (int y = white.at("y").get<int>(); y < white.at("y").get<int>() + white.at("h").get<int>(); ++y) {
        for (int x = white.at("x").get<int>(); x < white.at("x").get<int>() + white.at("w").get<int>(); ++x) {
            const std::uint8_t* p = img.pixel(x, y);
            ASSERT_TRUE(p[0] == 255 && p[1] == 255 && p[2] == 255 && p[3] == 255)
                << "white at " << x << "," << y;
        }
    }
}

TEST(AtlasOutput, PressedLooksHaveTheSizeOfTheirReleasedLooks) {
    const auto& sprites = GeneratedOutput::atlas().at("sprites");
    for (const auto& pair : GeneratedOutput::required().at("pressedPairs")) {
        const std::string released = pair.at(0), pressed = pair.at(1);
        // The contains() checks must come first: operator[] on a const JSON object does not insert
        // a missing key, it requires the key to exist.
        ASSERT_TRUE(sprites.contains(released) && sprites.contains(pressed)) << released << " / " << pressed;
        EXPECT_EQ(sprites[released]["w"], sprites[pressed]["w"]) << released << " / " << pressed;
        EXPECT_EQ(sprites[released]["h"], sprites[pressed]["h"]) << released << " / " << pressed;
    }
}

// Every sprite name that code or a layout refers to must be in the atlas.
TEST(AtlasOutput, HoldsEverySpriteTheCodeAndLayoutsReferTo) {
    std::vector<std::string> malformed;
    const auto refs =
        SpriteReferenceScanner::scanTree(GeneratedOutput::sourceRoot(),
                                         {"app", "engine", "framework", "data", "fencing", "bout", "career",
                                          "economy", "minigames", "tutorial", "platform"},
                                         "resources", "resources/recipes", &malformed);
    // Not fatal, so missing sprites are still reported in the same run.
    for (const std::string& file : malformed)
        ADD_FAILURE() << "layout " << file << " is not valid JSON";
    const auto& sprites = GeneratedOutput::atlas().at("sprites");
    std::ostringstream missing;
    for (const auto& [name, where] : refs) {
        if (!sprites.contains(name)) missing << "\n  \"" << name << "\" (used at " << where << ")";
    }
    EXPECT_TRUE(missing.str().empty())
        << "sprites missing from the atlas (add them to resources/recipes/atlas.json):" << missing.str();
}

// The raw pages the game uploads hold their PNGs' pixels and every mipmap level down to 1x1,
// each texel the rounded mean of the four it covers; an earlier build's pages beyond the
// last are gone.
TEST(AtlasOutput, TheRawPagesHoldThePngsPixelsAndTheirMipmaps) {
    for (int page = 0; page < pageCount(); ++page) {
        const auto& img = pageImage(page);
        ASSERT_GT(img.width, 0);
        std::ifstream in(pageFile(page) + ".rgba", std::ios::binary);
        ASSERT_TRUE(in) << pageFile(page) << ".rgba is missing";
        // The extra parentheses keep this from being parsed as a function declaration.
        std::vector<std::uint8_t> raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ASSERT_GE(raw.size(), 16u);
        EXPECT_EQ(std::string(raw.begin(), raw.begin() + 8), "RGBA8RAW");
        // Reads four bytes, lowest first: 0, 8, 0, 0 gives 2048.
        auto u32 = [&](std::size_t at) {
            return raw[at] | raw[at + 1] << 8 | raw[at + 2] << 16 | raw[at + 3] << 24;
        };
        ASSERT_EQ(u32(8), img.width);
        ASSERT_EQ(u32(12), img.height);
        std::size_t offset = 16, expected = 16;
        // Sums the bytes of the levels after the 16-byte header. A 4x2 page has levels 4x2, 2x1
        // and 1x1, so 32 + 8 + 4 + 16 = 60; max() holds the shorter side at 1 until the other gets
        // there.
        for (int w = img.width, h = img.height;; w = std::max(1, w / 2), h = std::max(1, h / 2)) {
            expected += static_cast<std::size_t>(w) * h * 4;
            if (w == 1 && h == 1) break;
        }
        // The pixel comparisons below index into raw, so its length has to be settled first.
        ASSERT_EQ(raw.size(), expected) << page;
        ASSERT_TRUE(std::equal(img.rgba.begin(), img.rgba.end(), raw.begin() + 16))
            << "level 0 of page " << page << " is not the PNG";
        // Level 1 from level 0, at a spread of texels.
        const std::size_t level1 = offset + img.rgba.size();
        const int w1 = img.width / 2;
        // Samples instead of comparing everything: for a 2048x2048 page, level 1 is 1024x1024 and
        // 11 rows of 12 texels are checked.
        for (int y = 0; y < img.height / 2; y += 97)
            for (int x = 0; x < w1; x += 89)
                for (int c = 0; c < 4; ++c) {
                    const int sum = img.pixel(2 * x, 2 * y)[c] + img.pixel(2 * x + 1, 2 * y)[c] +
                                    img.pixel(2 * x, 2 * y + 1)[c] + img.pixel(2 * x + 1, 2 * y + 1)[c];
                    // Adding 2 before the division rounds to nearest, halves upwards: a sum of 9
                    // gives 2, a sum of 10 gives 3.
                    ASSERT_EQ(raw[level1 + (static_cast<std::size_t>(y) * w1 + x) * 4 + c], (sum + 2) / 4)
                        << "page " << page << " texel " << x << "," << y;
                }
    }
    // Indices start at 0, so pageCount() is the first unused one: with two pages this looks for
    // UI/Atlas_2.rgba.
    EXPECT_FALSE(std::ifstream(pageFile(pageCount()) + ".rgba")) << "a page beyond the last is left";
}
