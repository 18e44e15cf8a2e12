/*
 * Tests the button that pays gold for watching a video, and the daily limit on the double reward.
 * The fixture starts the game, installs a recording layer whose answers decide whether a video is
 * ready, and Open builds a small screen that holds just the button. Tests then click, play the
 * video callbacks by hand through Platform, and compare the gold, the button's sprite and the
 * recorded playZentuAds calls.
 */
#include "tests/harness/ScenarioHarness.h"
#include "tests/platform/RecordingLayer.h"

#include "data/PlayerPrefsManager.h"
#include "framework/GuideState.h"
#include "platform/Platform.h"
#include "platform/VideoDouble_Button.h"
#include "platform/Video_Button.h"

#include "engine/core/World.h"
#include "engine/ui/UIBoxCollider.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UISprite.h"

#include <gtest/gtest.h>

namespace {

// A 100-gold video button on its own screen, after the usual start-up.
class VideoButton : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(h.loadScene("InitiateScene"));
        h.step(2);
        Platform::currentActivity = &layer;
        // Videos are offered but none is ready yet; a test that needs one changes the second
        // answer.
        layer.answers["CanShowAdsVersion"] = true;
        layer.answers["ZentuAdsIsReady"] = false;
    }
    // Both are static and outlive the fixture, so a pointer or callback left here would reach into
    // the next test.
    void TearDown() override {
        Platform::currentActivity = nullptr;
        Platform::OnZentuAdsSuccessCallBack = nullptr;
    }
    // Call it after setting the answers and guide states the button should find. A failed ASSERT
    // here leaves only this function, not the test that called it.
    void Open() {
        ASSERT_TRUE(h.loadScene("VideoTest", [] {
            engine::World& world = *engine::World::current();
            engine::GameObject* root = world.createObject("UI Root");
            root->addComponent<engine::UIRoot>();
            engine::GameObject* button = world.createObject("Video_Button", &root->transform());
            button->addComponent<engine::UISprite>()->setSpriteName("video_button");
            button->addComponent<engine::UIBoxCollider>();
            world.createObject("Video_Sprite", &button->transform())->addComponent<engine::UISprite>();
            world.createObject("Count_Label", &button->transform())->addComponent<engine::UILabel>();
            // Added last, so the sprite, the collider and both child objects exist before this
            // component can look for them.
            button->addComponent<Video_Button>();
        }));
        h.step(2);
    }
    // The sprite name shows the state: video_button2 while unavailable, video_button once a video
    // can be played.
    std::string Look() { return h.component<engine::UISprite>("UI Root/Video_Button")->spriteName(); }
    Video_Button* Button() { return h.component<Video_Button>("UI Root/Video_Button"); }

    ScenarioHarness h;
    RecordingLayer layer;
};

TEST_F(VideoButton, UnavailableUntilAVideoIsReadyThenPaysOneHundredGold) {
    Open();
    ASSERT_NE(Button(), nullptr);
    EXPECT_EQ(Look(), "video_button2");
    EXPECT_FALSE(h.click("UI Root/Video_Button")) << "its collider is off";
    engine::GameObject& object = Button()->gameObject();
    // The click never reaches the handler while the collider is off, so it is called directly to
    // show that it also refuses by itself.
    Button()->OnVideoBtnClicked(object);
    EXPECT_EQ(layer.Count("playZentuAds"), 0);
    EXPECT_EQ(Look(), "video_button2");

    layer.answers["ZentuAdsIsReady"] = true;
    // No frame is stepped before the look is checked, so this callback itself has to refresh the
    // button.
    Platform::Instance()->OnZentuAdsReady();
    EXPECT_EQ(Look(), "video_button");
    const int gold = PlayerPrefsManager::Gold();
    ASSERT_TRUE(h.click("UI Root/Video_Button"));
    EXPECT_EQ(layer.Count("playZentuAds"), 1);
    EXPECT_EQ(PlayerPrefsManager::Gold(), gold) << "nothing before the video is watched";
    Platform::Instance()->OnZentuAdsSuccess();
    EXPECT_EQ(PlayerPrefsManager::Gold(), gold + 100);
}

TEST_F(VideoButton, GuidanceKeepsTheVideoFromStarting) {
    layer.answers["ZentuAdsIsReady"] = true;
    for (const char* guide : {"chest", "upgrade"}) {
        SCOPED_TRACE(guide);
        const auto state = static_cast<std::int32_t>(GuideState::Guide);
        if (std::string(guide) == "chest")
            PlayerPrefsManager::ChestGuideState(state);
        else
            PlayerPrefsManager::EquipLevelUpGuideState(state);
        Open();
        // The click must land, unlike on an unavailable button: it is the guide that stops the
        // video, not the collider.
        ASSERT_TRUE(h.click("UI Root/Video_Button"));
        EXPECT_EQ(layer.Count("playZentuAds"), 0);
        // Both guides are ended before the next pass; otherwise the chest guide could still block
        // the click while the upgrade guide is being tested.
        PlayerPrefsManager::ChestGuideState(static_cast<std::int32_t>(GuideState::Done));
        PlayerPrefsManager::EquipLevelUpGuideState(static_cast<std::int32_t>(GuideState::Done));
    }
}

TEST_F(VideoButton, GoneWhereNoRewardedVideosAreOffered) {
    Platform::currentActivity = nullptr; // as on the desktop: no videos at all
    Open();
    EXPECT_EQ(h.find("UI Root/Video_Button"), nullptr);
}

TEST_F(VideoButton, TheDoubleRewardIsOfferedSixTimesADay) {
    layer.answers["ZentuAdsIsReady"] = true;
    // With five used the sixth is still offered; at six the limit is reached.
    PlayerPrefsManager::DoubleBonusCount(5);
    EXPECT_TRUE(VideoDouble_Button::CanShowDoubleBtn());
    PlayerPrefsManager::DoubleBonusCount(6);
    EXPECT_FALSE(VideoDouble_Button::CanShowDoubleBtn());
    // Back to zero, so that only the missing video can be the reason for the refusal.
    PlayerPrefsManager::DoubleBonusCount(0);
    layer.answers["ZentuAdsIsReady"] = false;
    EXPECT_FALSE(VideoDouble_Button::CanShowDoubleBtn()) << "no video ready";
}

} // namespace
