/*
 * Checks loaders for templates, materials, textures and audio clips that read from a folder of
 * their own, share what they have loaded and return null when nothing fits. The fixture writes one
 * small file of each kind into a temporary folder and starts the harness on it. Names are passed
 * without folder or extension.
 */
#include "framework/ResourcesManager.h"
#include "tests/harness/ScenarioHarness.h"
#include "tests/harness/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

namespace {

// A 2x1 RGBA PNG: a red and a blue pixel.
const std::string kPng(
    "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x02\x00\x00\x00\x01\x08\x06"
    "\x00\x00\x00\xf4\x22\x7f\x8a\x00\x00\x00\x0e\x49\x44\x41\x54\x78\x9c\x63\xf8\xcf\xc0\x00\x42\xff\x01\x0f"
    "\xf9\x03\xfd\x85\x11\x99\x76\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42\x60\x82",
    71);

// A mono 16-bit PCM WAV of `frames` silent samples at 8 kHz.
std::string wav(std::uint32_t frames) {
    auto u32 = [](std::uint32_t v) {
        // WAV stores numbers with the low byte first: 16036, which is 0x3EA4, becomes A4 3E 00 00.
        return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
    };
    auto u16 = [](std::uint16_t v) { return std::string{char(v), char(v >> 8)}; };
    // Each 16-bit mono sample takes 2 bytes.
    const std::uint32_t data = frames * 2;
    // The size field counts what follows it: 4 bytes for "WAVE", 24 for the fmt chunk and 8 for
    // the data header make 36, plus the samples.
    return "RIFF" + u32(36 + data) + "WAVE" + "fmt " + u32(16) + u16(1) + u16(1) + u32(8000) + u32(16000) +
           u16(2) + u16(16) + "data" + u32(data) + std::string(data, '\0');
}

class Loading : public ::testing::Test {
protected:
    Loading() {
        res.write("Prefabs/GameStart_Sprite.json", R"({"name": "GameStart_Sprite"})");
        res.write("Materials/PlayerScore.json", R"({"shader": "unlit", "color": [0, 1, 0, 1]})");
        res.write("Texture/Cloth_1.png", kPng);
        // 8000 samples at 8 kHz last exactly the 1 s that the length check expects.
        res.write("AudioClips/BGM_Menu.wav", wav(8000));
        ScenarioHarness::Options o;
        o.resourcesRoot = res.path();
        // The files are written first, so they are in place when the harness starts on this
        // folder.
        h = std::make_unique<ScenarioHarness>(o);
    }
    TempFolder res{"fencing-resmgr"};
    std::unique_ptr<ScenarioHarness> h;
};

TEST_F(Loading, EachKindComesFromItsFolder) {
    auto tpl = ResourcesManager::LoadTemplate("GameStart_Sprite");
    ASSERT_NE(tpl, nullptr);
    EXPECT_EQ(tpl->name(), "GameStart_Sprite");

    auto mat = ResourcesManager::LoadMaterial("PlayerScore");
    ASSERT_NE(mat, nullptr);
    EXPECT_EQ(mat->color, glm::vec4(0, 1, 0, 1));

    auto tex = ResourcesManager::LoadTexture("Cloth_1");
    ASSERT_NE(tex, nullptr);
    EXPECT_EQ(tex->width(), 2);
    EXPECT_EQ(tex->height(), 1);

    auto clip = ResourcesManager::LoadAudioClip("BGM_Menu");
    ASSERT_NE(clip, nullptr);
    EXPECT_NEAR(clip->length(), 1.f, 1e-3f);
}

TEST_F(Loading, ASecondLoadSharesTheFirst) {
    auto a = ResourcesManager::LoadMaterial("PlayerScore");
    ASSERT_NE(a, nullptr);
    // Changes the one shared material, so every holder sees red. Code that needs its own colour
    // must not write to a loaded material directly.
    a->color = glm::vec4(1, 0, 0, 1);
    EXPECT_EQ(ResourcesManager::LoadMaterial("PlayerScore"), a);
    EXPECT_EQ(ResourcesManager::LoadMaterial("PlayerScore")->color, glm::vec4(1, 0, 0, 1));
}

TEST_F(Loading, NothingForAMissingPathOrAnotherKind) {
    EXPECT_EQ(ResourcesManager::LoadTemplate("Shop_Parent"), nullptr);
    EXPECT_EQ(ResourcesManager::LoadMaterial("EnemyCloth"), nullptr);
    EXPECT_EQ(ResourcesManager::LoadTexture("Mask_9"), nullptr);
    EXPECT_EQ(ResourcesManager::LoadAudioClip("BGM_Nowhere"), nullptr);
    // A name that exists only in another folder.
    EXPECT_EQ(ResourcesManager::LoadTexture("PlayerScore"), nullptr);
    // The file exists, but only under Texture, and each loader looks in its own folder.
    EXPECT_EQ(ResourcesManager::LoadMaterial("Cloth_1"), nullptr);
    // Climbing out of the template folder to the name of an existing texture still yields no
    // template.
    EXPECT_EQ(ResourcesManager::LoadTemplate("../Texture/Cloth_1"), nullptr);
}

} // namespace
