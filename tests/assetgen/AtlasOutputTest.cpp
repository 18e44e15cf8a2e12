#include "GeneratedOutput.h"
#include "SpriteReferenceScanner.h"

#include <gtest/gtest.h>
#include <sstream>

namespace {
const GeneratedOutput::Image& atlasImage() {
    static const GeneratedOutput::Image img =
        GeneratedOutput::loadPng(GeneratedOutput::root() + "/UI/Atlas.png");
    return img;
}
} // namespace

TEST(AtlasOutput, JsonMatchesThePngAndEveryRectLiesInside) {
    const auto& atlas = GeneratedOutput::atlas();
    ASSERT_TRUE(atlas.is_object()) << "UI/Atlas.json is missing or not JSON";
    const auto& img = atlasImage();
    ASSERT_GT(img.width, 0) << "UI/Atlas.png cannot be read";
    EXPECT_EQ(atlas.at("width").get<int>(), img.width);
    EXPECT_EQ(atlas.at("height").get<int>(), img.height);
    EXPECT_LE(img.width, 4096);
    EXPECT_LE(img.height, 4096);
    ASSERT_GT(atlas.at("sprites").size(), 100u);
    for (const auto& [name, r] : atlas.at("sprites").items()) {
        const int x = r.at("x"), y = r.at("y"), w = r.at("w"), h = r.at("h");
        const auto border = r.at("border").get<std::vector<int>>();
        ASSERT_EQ(border.size(), 4u) << name;
        EXPECT_TRUE(w > 0 && h > 0 && x >= 0 && y >= 0 && x + w <= img.width && y + h <= img.height)
            << name << " rect " << r.dump() << " is not inside " << img.width << "x" << img.height;
        EXPECT_TRUE(border[0] >= 0 && border[1] >= 0 && border[2] >= 0 && border[3] >= 0 &&
                    border[0] + border[2] <= w && border[1] + border[3] <= h)
            << name << " border " << r.at("border").dump() << " does not fit its " << w << "x" << h
            << " rect";
    }
}

TEST(AtlasOutput, SpritesAreVisibleAndWhiteIsSolidWhite) {
    const auto& sprites = GeneratedOutput::atlas().at("sprites");
    const auto& img = atlasImage();
    ASSERT_GT(img.width, 0);
    for (const auto& [name, r] : sprites.items()) {
        int opaque = 0;
        for (int y = r.at("y").get<int>(); y < r.at("y").get<int>() + r.at("h").get<int>(); ++y) {
            for (int x = r.at("x").get<int>(); x < r.at("x").get<int>() + r.at("w").get<int>(); ++x) {
                opaque += img.pixel(x, y)[3] > 128;
            }
        }
        EXPECT_GT(opaque, 0) << "sprite " << name << " is fully transparent";
    }
    const auto& white = sprites.at("white");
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
