/*
 * Runs the desktop implementation of the native layer with the game's scenes loaded, through a
 * harness that steps frames, clicks widgets, taps keys and restarts. A test calls Use to install a
 * layer with chosen options, goes through the static Platform calls, and checks their answers, the
 * stored preferences, the analytics file or the dialog on screen. After a restart Use is called
 * again, and what the new layer still knows must come from the store. The clock and
 * Platform::currentActivity are static, so TearDown resets them.
 */
#include "tests/harness/ScenarioHarness.h"

#include "data/PlayerPrefsManager.h"
#include "platform/DesktopNativeLayer.h"
#include "platform/Platform.h"

#include "engine/core/Calendar.h"
#include "engine/core/Clock.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UINavigator.h"
#include "engine/ui/UISystem.h"
#include "framework/BackListener.h"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

namespace {

// Gives a local time in one fixed month, so that tests can move the clock by day and hour whatever
// the real date is.
std::int64_t At(int day, int hour) {
    engine::LocalDateTime t;
    t.year = 2026;
    t.month = 5;
    t.day = day;
    t.hour = hour;
    return engine::Clock::toUnix(t);
}

// Parses each line by itself, so a line that is not complete JSON throws and fails the test. A
// missing file gives an empty vector.
std::vector<nlohmann::json> Lines(const std::filesystem::path& file) {
    std::vector<nlohmann::json> out;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);)
        out.push_back(nlohmann::json::parse(line));
    return out;
}

// The desktop layer on the game after start-up.
class Desktop : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(h.loadScene("InitiateScene"));
        h.step(2);
    }
    void TearDown() override {
        // The layer is declared after the harness and is destroyed first, so it has to leave the
        // engine while both still exist.
        if (layer) h.engine().removeSystem(layer.get());
        Platform::currentActivity = nullptr;
        // Drops the fixed time, so that a later test does not inherit it.
        engine::Clock::setNowForTesting(std::nullopt);
    }
    // May be called again within a test to change the options. The old layer leaves the engine
    // before the assignment destroys it, and the new one is built on the harness's preferences and
    // data directory, so stored state carries over from one layer to the next.
    DesktopNativeLayer& Use(bool analytics = false, bool sandboxStore = false) {
        DesktopNativeLayer::Options options;
        options.analytics = analytics;
        options.sandboxStore = sandboxStore;
        options.dataDir = h.dataDir();
        options.desktopNotifications = false;
        if (layer) h.engine().removeSystem(layer.get());
        layer = std::make_unique<DesktopNativeLayer>(h.prefs(), options);
        h.engine().addSystem(layer.get());
        Platform::currentActivity = layer.get();
        return *layer;
    }

    ScenarioHarness h;
    std::unique_ptr<DesktopNativeLayer> layer;
};

// One bonus a day, counted across days and restarts; a clock set back gives nothing again.
TEST_F(Desktop, DailyBonusCalendar) {
    Use();
    engine::Clock::setNowForTesting(At(3, 10));
    // The count is the index of the bonus on offer, starting at 0, or -1 when there is none today;
    // GetBonusAlreadyGot is the total taken so far.
    EXPECT_EQ(Platform::GetBonusCount(), 0);
    EXPECT_EQ(Platform::GetBonusAlreadyGot(), 0);
    Platform::SetBonusCount();
    EXPECT_EQ(Platform::GetBonusCount(), -1);
    Platform::SetBonusCount(); // taken already: no second one today
    EXPECT_EQ(Platform::GetBonusAlreadyGot(), 1);
    engine::Clock::setNowForTesting(At(3, 23));
    EXPECT_EQ(Platform::GetBonusCount(), -1) << "the same local day";
    engine::Clock::setNowForTesting(At(4, 0));
    EXPECT_EQ(Platform::GetBonusCount(), 1) << "a new local day at midnight";
    Platform::SetBonusCount();
    // Day 2 lies before the last taking on day 4, so the attempt below must leave the total at 2.
    engine::Clock::setNowForTesting(At(2, 12));
    EXPECT_EQ(Platform::GetBonusCount(), -1) << "a clock set back offers nothing";
    Platform::SetBonusCount();
    EXPECT_EQ(Platform::GetBonusAlreadyGot(), 2);
    // The calendar is in the store: a restart keeps it.
    h.restart();
    Use();
    engine::Clock::setNowForTesting(At(4, 20));
    EXPECT_EQ(Platform::GetBonusCount(), -1);
    // Missed days do not reset the sequence: with two bonuses taken, the next one offered is index
    // 2, eight days later.
    engine::Clock::setNowForTesting(At(12, 9));
    EXPECT_EQ(Platform::GetBonusCount(), 2);
    EXPECT_EQ(Platform::GetBonusAlreadyGot(), 2);
    // Days 12 to 18 add seven bonuses to the two already taken, which makes 9. The index wraps
    // after seven, so day 19 offers 9 - 7 = 2.
    for (int day = 12; day < 19; ++day) {
        engine::Clock::setNowForTesting(At(day, 9));
        Platform::SetBonusCount();
    }
    EXPECT_EQ(Platform::GetBonusAlreadyGot(), 9);
    engine::Clock::setNowForTesting(At(19, 9));
    EXPECT_EQ(Platform::GetBonusCount(), 2) << "the week starts again after the seventh";
}

TEST_F(Desktop, AnalyticsAreJsonLinesOnlyWhenOn) {
    const auto file = h.dataDir() / "analytics.jsonl";
    Use();
    Platform::FlurryLogEventMap("mission", "first_win", "9");
    EXPECT_FALSE(std::filesystem::exists(file)) << "off unless turned on";
    Use(/*analytics=*/true);
    Platform::FlurryLogEventMap("mission", "first_win", "9");
    // The quotes have to be escaped in the file for the name to read back unchanged.
    Platform::FlurryLogEventMap("UI", "2-Level \"Click\"");
    Platform::ShowFullScreenSmall(); // no advert here, so none is counted
    const auto lines = Lines(file);
    // The event sent while analytics was off is dropped, not kept and written later.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["title"], "mission");
    EXPECT_EQ(lines[0]["name"], "first_win");
    // The value stays a string even when it looks like a number.
    EXPECT_EQ(lines[0]["value"], "9");
    EXPECT_EQ(lines[1]["name"], "2-Level \"Click\"");
    EXPECT_EQ(lines[1]["value"], "");
}

TEST_F(Desktop, NoAdvertsNoVideosAndTheAdsFreeStateIsStored) {
    Use();
    EXPECT_FALSE(Platform::IsFullScreenSmallReady());
    EXPECT_FALSE(Platform::IsZentuAdsReady());
    EXPECT_FALSE(Platform::CanShowZentuAds());
    EXPECT_TRUE(Platform::CheckNetworkAccess());
    EXPECT_EQ(Platform::GetTimeLeft(), -1);
    EXPECT_FALSE(Platform::PurchasesAvailable()) << "no store without the sandbox";
    // Starting from a count of 0, the first request is not due and the second is. With no advert
    // ready the count is not reset, so it stands at 2.
    EXPECT_FALSE(Platform::MySmallAdsCountShow());
    EXPECT_TRUE(Platform::MySmallAdsCountShow());
    EXPECT_EQ(Platform::adsCounter, 2) << "no advert was ready, none shown";
    EXPECT_FALSE(Platform::IsAdsFree());
    Platform::SetAdsFree();
    EXPECT_TRUE(Platform::IsAdsFree());
    h.restart();
    Use();
    EXPECT_TRUE(Platform::IsAdsFree());
}

TEST_F(Desktop, ToastsStayTheirLength) {
    Use();
    Platform::ToastShort("short one");
    // The short toast is still up after one second.
    h.stepSeconds(1.f);
    ASSERT_EQ(layer->Toasts().size(), 1u);
    EXPECT_EQ(layer->Toasts().front().text, "short one");
    Platform::ToastNetCantUse(); // replaces it, for longer
    // The count of seconds starts anew with the replacement: it is still there after 3 s and gone
    // after 4 s.
    h.stepSeconds(3.f);
    ASSERT_EQ(layer->Toasts().size(), 1u);
    // The text is compared exactly, its spelling included.
    EXPECT_EQ(layer->Toasts().front().text, "Opps!you need a network environment to get this rewards!");
    h.stepSeconds(1.f);
    EXPECT_TRUE(layer->Toasts().empty());
}

// The sandbox store asks on screen; cancel credits nothing, buy credits the pack once.
TEST_F(Desktop, SandboxStoreAsksThenCancelsOrBuys) {
    ASSERT_TRUE(h.loadScene("MainMenuScene"));
    h.step(2);
    DesktopNativeLayer& desktop = Use(false, /*sandboxStore=*/true);
    ASSERT_TRUE(Platform::PurchasesAvailable());
    // Taken before either purchase, so both the cancelled and the completed one are measured
    // against it.
    const int gold = PlayerPrefsManager::Gold();
    Platform::Billing("gold_499");
    // The dialog is looked for one frame after the request.
    h.step();
    ASSERT_NE(h.find("UI Root/SandboxStore_Panel/Buy_Button"), nullptr);
    ASSERT_TRUE(h.click("UI Root/SandboxStore_Panel/Cancel_Button"));
    EXPECT_EQ(h.find("UI Root/SandboxStore_Panel"), nullptr);
    EXPECT_EQ(PlayerPrefsManager::Gold(), gold);
    EXPECT_TRUE(Platform::PendingPurchases().empty());
    Platform::Billing("gold_499");
    h.step();
    ASSERT_TRUE(h.click("UI Root/SandboxStore_Panel/Buy_Button"));
    // The gold_499 pack is worth 13000 gold, and buying it also makes the game ads-free, as the
    // next check shows.
    EXPECT_EQ(PlayerPrefsManager::Gold(), gold + 13000);
    EXPECT_TRUE(Platform::IsAdsFree());
    EXPECT_EQ(desktop.Store()->Pending(), "");
    // A purchase left open when the scene changes is cancelled with it.
    Platform::Billing("coin_199");
    ASSERT_TRUE(h.loadScene("MainMenuScene"));
    h.step();
    EXPECT_TRUE(Platform::PendingPurchases().empty());
}

// The store's dialog has the back key and the keyboard focus while it is open: the back
// key cancels the purchase and leaves the screen beneath (and its back-key handler) alone;
// answered by a button, the dialog takes its handler with it.
TEST_F(Desktop, TheSandboxDialogTakesTheBackKeyAndTheFocus) {
    ASSERT_TRUE(h.loadScene("MainMenuScene"));
    h.step(2);
    Use(false, /*sandboxStore=*/true);
    int beneath = 0;
    // Plays the part of the screen beneath: the counter shows whether a back key got past the
    // dialog.
    BackListener::PushBackMethod([&beneath] { ++beneath; });
    // Measured with the handler above already pushed, so the stack must come back to exactly this
    // size when the dialog closes, whichever way it is answered.
    const std::size_t handlers = BackListener::backStack.size();
    const int gold = PlayerPrefsManager::Gold();
    Platform::Billing("gold_499");
    h.step();
    ASSERT_NE(h.find("UI Root/SandboxStore_Panel"), nullptr);
    auto* ui = engine::UISystem::current();
    ASSERT_NE(ui, nullptr);
    // The focus starts on Cancel, not on Buy.
    EXPECT_EQ(ui->navigator().focused(), h.find("UI Root/SandboxStore_Panel/Cancel_Button"));
    h.tapKey(engine::kBackKey);
    h.step(2);
    EXPECT_EQ(h.find("UI Root/SandboxStore_Panel"), nullptr) << "the back key cancels the dialog";
    EXPECT_TRUE(Platform::PendingPurchases().empty());
    EXPECT_EQ(PlayerPrefsManager::Gold(), gold);
    EXPECT_EQ(beneath, 0) << "the screen beneath stays";
    EXPECT_EQ(BackListener::backStack.size(), handlers);

    Platform::Billing("gold_499");
    h.step();
    ASSERT_TRUE(h.click("UI Root/SandboxStore_Panel/Buy_Button"));
    EXPECT_EQ(PlayerPrefsManager::Gold(), gold + 13000);
    EXPECT_EQ(BackListener::backStack.size(), handlers) << "the dialog's handler went with it";
    // A handler left behind by the dialog would swallow this key, and beneath would stay 0.
    h.tapKey(engine::kBackKey);
    h.step(2);
    EXPECT_EQ(beneath, 1) << "the next back key is the screen's again";
}

// The settings panel's switch turns analytics on and off in the running game, and stays.
TEST_F(Desktop, TheSettingsSwitchTurnsAnalyticsOnAndOff) {
    ASSERT_TRUE(h.loadScene("MainMenuScene"));
    h.step(2);
    Use();
    // Adjacent literals join into one path. The first one ends inside "UI Root", so its trailing
    // space belongs to the object's name.
    const std::string button =
        "UI "
        "Root/SettingParent/SettingBackGround_Sprite/Setting_Parent/Analytics_Choice_Parent/Analytics_Button";
    ASSERT_TRUE(h.click("UI Root/MainMenu_Panel/Setting_Button"));
    ASSERT_NE(h.component<engine::UILabel>(button + "/Label"), nullptr);
    EXPECT_EQ(h.component<engine::UILabel>(button + "/Label")->text(), "OFF");
    ASSERT_TRUE(h.click(button));
    EXPECT_EQ(h.component<engine::UILabel>(button + "/Label")->text(), "ON");
    // One click changes both the running layer and the stored setting, so the switch works at once
    // and is remembered.
    EXPECT_EQ(h.prefs().getInt(DesktopNativeLayer::kAnalyticsSettingKey), 1);
    Platform::FlurryLogEventMap("guide", "rate");
    ASSERT_TRUE(h.click(button));
    Platform::FlurryLogEventMap("guide", "start");
    const auto lines = Lines(h.dataDir() / "analytics.jsonl");
    // Only "rate" was sent while the switch was on; "start" came after the second click and leaves
    // no line.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["name"], "rate");
    EXPECT_EQ(h.prefs().getInt(DesktopNativeLayer::kAnalyticsSettingKey), 0);
}

// Works on preferences of its own, without the game or a layer, since both choices are made from
// the settings and the option alone.
TEST(DesktopSettings, TheOptionWinsOverTheStoredSetting) {
    engine::Prefs prefs;
    // With nothing stored, the desktop layer is used and analytics is off.
    EXPECT_TRUE(DesktopNativeLayer::Chosen(prefs, ""));
    EXPECT_FALSE(DesktopNativeLayer::AnalyticsChosen(prefs, ""));
    // Stored values turn both defaults round: "none" gives up the layer and 1 turns analytics on.
    // The options "desktop" and "off" then overrule them.
    prefs.setString(DesktopNativeLayer::kNativeSettingKey, "none");
    prefs.setInt(DesktopNativeLayer::kAnalyticsSettingKey, 1);
    EXPECT_FALSE(DesktopNativeLayer::Chosen(prefs, ""));
    EXPECT_TRUE(DesktopNativeLayer::Chosen(prefs, "desktop"));
    EXPECT_TRUE(DesktopNativeLayer::AnalyticsChosen(prefs, ""));
    EXPECT_FALSE(DesktopNativeLayer::AnalyticsChosen(prefs, "off"));
}

} // namespace
