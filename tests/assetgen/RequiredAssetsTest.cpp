/*
 * Compares the list of required assets with the generated output. Sprites are looked up in the
 * atlas table, textures are decoded and clips are checked for presence. Missing items are reported
 * one by one without stopping the test.
 */
#include "GeneratedOutput.h"

#include <filesystem>
#include <gtest/gtest.h>

TEST(RequiredAssets, EveryListedSpriteTextureAndClipIsGenerated) {
    const auto& req = GeneratedOutput::required();
    // An unreadable list arrives as null, so this stops the test before the lookups below.
    ASSERT_TRUE(req.is_object()) << "resources/recipes/required_assets.json is missing or not JSON";
    const auto& sprites = GeneratedOutput::atlas().at("sprites");
    for (const auto& name : req.at("sprites")) {
        EXPECT_TRUE(sprites.contains(name.get<std::string>()))
            << "atlas lacks sprite \"" << name.get<std::string>() << "\"";
    }
    namespace fs = std::filesystem;
    for (const auto& name : req.at("textures")) {
        const fs::path p = fs::path(GeneratedOutput::root()) / "Texture" / (name.get<std::string>() + ".png");
        EXPECT_GT(GeneratedOutput::loadPng(p.string()).width, 0) << "missing or unreadable texture " << p;
    }
    for (const auto& name : req.at("audio")) {
        const fs::path p =
            fs::path(GeneratedOutput::root()) / "AudioClips" / (name.get<std::string>() + ".wav");
        EXPECT_TRUE(fs::is_regular_file(p)) << "missing clip " << p;
    }
}
