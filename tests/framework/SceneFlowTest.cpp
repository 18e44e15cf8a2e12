/*
 * Follows the game from its first scene to the main menu and through the loading scene, then
 * checks the log overlay and the platform calls by themselves. The scene tests load a scene by
 * name and step frames until the change has happened. The overlay lists and the advert counter are
 * static, so their tests reset them before counting.
 */
#include "tests/harness/ScenarioHarness.h"

#include "data/PlayerPrefsManager.h"
#include "framework/BackListener.h"
#include "framework/DebugCatcher.h"
#include "framework/FirstSceneController.h"
#include "framework/GameData.h"
#include "framework/GameManager.h"
#include "framework/SceneManager.h"
#include "platform/Platform.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

namespace {

TEST(FirstScene, WithoutANativeSideTheMainMenuLoadsRightAway) {
    ScenarioHarness h;
    // Static, so a target left by an earlier test could otherwise send this one to another scene.
    FirstSceneController::firstTarget.clear();
    ASSERT_TRUE(h.loadScene("InitiateScene"));
    // -1 is the answer when there is no native side, the case in which the menu loads without
    // waiting.
    EXPECT_EQ(Platform::GetTimeLeft(), -1);
    h.step(); // first frame: the first-run initialisation and the background load start
    EXPECT_TRUE(PlayerPrefsManager::hasInitiatePlayerPrefs());
    auto* first = h.component<FirstSceneController>("FirstScene");
    ASSERT_NE(first, nullptr);
    // Ready after one frame, but the scene itself changes only in the next.
    EXPECT_TRUE(first->isGetReady);
    h.step();
    EXPECT_EQ(h.activeSceneName(), "MainMenuScene");
    // The objects that live for the whole run came along.
    EXPECT_NE(GameManager::Instance(), nullptr);
    EXPECT_NE(Platform::Instance(), nullptr);
    EXPECT_NE(h.find("AudioManager"), nullptr);
}

TEST(FirstScene, PausingOrQuittingClearsTheNewUserFlag) {
    ScenarioHarness h;
    ASSERT_TRUE(h.loadScene("InitiateScene"));
    h.step();
    EXPECT_TRUE(PlayerPrefsManager::IsNewUser());
    h.engine().setApplicationPaused(true);
    EXPECT_FALSE(PlayerPrefsManager::IsNewUser());
    // Set again so that the shutdown is tested separately from the pause, which has already
    // cleared the flag.
    PlayerPrefsManager::IsNewUser(true);
    h.engine().shutdown();
    EXPECT_FALSE(PlayerPrefsManager::IsNewUser());
}

TEST(LoadingScene, TheBackKeyDoesNothingWhileLoading) {
    ScenarioHarness h;
    int backs = 0;
    ASSERT_TRUE(h.loadScene("InitiateScene"));
    h.step(2);
    // The base and the pushed handler raise the same counter, so 0 means that neither of them ran.
    BackListener::ChangeBaseBack([&] { ++backs; });
    BackListener::PushBackMethod([&] { ++backs; });
    ASSERT_TRUE(h.loadScene("LoadingScene"));
    h.tapKey(engine::kBackKey);
    h.step(2);
    EXPECT_EQ(backs, 0);
}

TEST(LoadingScene, ASceneThatCannotBeLoadedLeadsBackToTheMainMenu) {
    ScenarioHarness h;
    ASSERT_TRUE(h.loadScene("InitiateScene"));
    h.step(2);
    ASSERT_EQ(h.activeSceneName(), "MainMenuScene");
    SceneManager::Instance().LoadScene("NoSuchScene");
    // The request goes through the loading scene before the failure leads back, so the two stops
    // are awaited in turn. The limits end the wait if a stop is never reached.
    ASSERT_TRUE(h.stepUntil([&] { return h.activeSceneName() == "LoadingScene"; }, 5));
    ASSERT_TRUE(h.stepUntil([&] { return h.activeSceneName() == "MainMenuScene"; }, 30));
    EXPECT_TRUE(h.logContains("scene 'NoSuchScene' cannot be loaded; going back to the main menu"));
}

TEST(DebugCatcherOverlay, KeepsAtMostTwentyOneErrorsAndFiveOtherLines) {
    DebugCatcher::mLines.clear();
    DebugCatcher::normalLogs.clear();
    // 30 errors and the exception make 31 lines. The newest 21 remain, "error 10" to "error 29"
    // and "boom"; of the notes only 25 to 29 are left.
    for (int i = 0; i < 30; ++i) {
        DebugCatcher::HandleLog("error " + std::to_string(i), "trace", engine::LogKind::Error);
        DebugCatcher::HandleLog("note " + std::to_string(i), "trace", engine::LogKind::Warning);
    }
    // Exceptions go into the same list as errors and count towards its limit.
    DebugCatcher::HandleLog("boom", "trace", engine::LogKind::Exception);
    EXPECT_EQ(DebugCatcher::mLines.size(), 21u);
    EXPECT_EQ(DebugCatcher::mLines.back(), "boom   stackTrace: trace");
    EXPECT_EQ(DebugCatcher::mLines.front(), "error 10   stackTrace: trace");
    EXPECT_EQ(DebugCatcher::normalLogs.size(), 5u);
    EXPECT_EQ(DebugCatcher::normalLogs.front(), "note 25   stackTrace: trace");
}

TEST(PlatformFallbacks, WithoutANativeLayerEveryCallAnswersItsFallback) {
    // The fallbacks differ by call: the network counts as present, adverts as not ready, and an
    // unknown count or time is -1.
    EXPECT_TRUE(Platform::CheckNetworkAccess());
    EXPECT_EQ(Platform::GetBonusCount(), -1);
    EXPECT_EQ(Platform::GetTimeLeft(), -1);
    EXPECT_FALSE(Platform::IsAdsFree());
    EXPECT_FALSE(Platform::IsFullScreenSmallReady());
    EXPECT_EQ(Platform::GetPhoneMemory(), 400);
    EXPECT_EQ(Platform::GetAPILevel(), 20);
    Platform::HideFeatureView();
    // The name of the call is recorded even though no native layer receives it.
    EXPECT_EQ(Platform::LastCall(), "internalHideFeatureView");
}

TEST(PlatformFallbacks, AdvertCounterAsksAtEverySecondRequestAndKeepsGrowingWhenNoneIsReady) {
    GameData::adsCounter = 0;
    // The counter goes to 1 here, below the 2 at which an advert is asked for. True means that one
    // was asked for, not that it was shown, so with no reset the third request asks again at 3.
    EXPECT_FALSE(Platform::MySmallAdsCountShow());
    EXPECT_TRUE(Platform::MySmallAdsCountShow());
    EXPECT_EQ(GameData::adsCounter, 2); // nothing ready: the counter is not reset
    EXPECT_TRUE(Platform::MySmallAdsCountShow());
    EXPECT_EQ(GameData::adsCounter, 3);
}

} // namespace
