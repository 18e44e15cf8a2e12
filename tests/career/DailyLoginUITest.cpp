#include "tests/harness/ScenarioHarness.h"

#include "career/DailyLoginUI.h"
#include "career/GameMenuUI.h"
#include "data/PlayerPrefsManager.h"
#include "framework/BackListener.h"

#include "engine/ui/UIBoxCollider.h"

#include <gtest/gtest.h>

namespace {

// Boots through the first scene to the main menu, as at start-up.
void bootToMenu(ScenarioHarness& h) {
    ASSERT_TRUE(h.loadScene("InitiateScene"));
    ASSERT_TRUE(h.stepUntil([&] { return h.activeSceneName() == "MainMenuScene"; }, 60));
    h.step(2);
}

using States = std::array<int, 7>;

TEST(DailyLogin, GridStatesFromTheCalendar) {
    const struct {
        int today, alreadyGot;
        States expected;
    } cases[] = {
        {0, 0, {1, 0, 0, 0, 0, 0, 0}},   {3, 3, {2, 2, 2, 1, 0, 0, 0}},
        {-1, 9, {2, 2, 2, 0, 0, 0, 0}},  // taken today, the tenth claim in all
        {-1, 6, {2, 2, 2, 2, 2, 2, 2}},  // the week completed
        {-1, -1, {0, 0, 0, 0, 0, 0, 0}}, // no calendar at all (the bridge's fallback)
    };
    for (const auto& c : cases) {
        States got{};
        for (int i = 0; i < 7; ++i)
            got[static_cast<std::size_t>(i)] = DailyLoginUI::GridState(i, c.today, c.alreadyGot);
        EXPECT_EQ(got, c.expected) << "today " << c.today << ", claimed " << c.alreadyGot;
    }
}

// A calendar as the native layer keeps it: consecutive days go on through the week, a
// missed day starts it again.
struct Calendar {
    int day = 0;     // today's index, or -1 once claimed
    int claimed = 0; // claims in all
    int streak = 0;  // claims in the current run of days
    bool takenToday = false;
    void newDay(bool missedOne) {
        if (missedOne) streak = 0;
        takenToday = false;
        day = streak % 7;
    }
};

struct CalendarInstalled {
    explicit CalendarInstalled(Calendar& c) {
        DailyLoginUI::bonusCount = [&c] { return c.takenToday ? -1 : c.day; };
        DailyLoginUI::bonusAlreadyGot = [&c] { return c.claimed - 1; };
        DailyLoginUI::setBonusCount = [&c] {
            c.takenToday = true;
            ++c.claimed;
            ++c.streak;
        };
    }
    ~CalendarInstalled() {
        DailyLoginUI::bonusCount = nullptr;
        DailyLoginUI::bonusAlreadyGot = nullptr;
        DailyLoginUI::setBonusCount = nullptr;
    }
};

TEST(DailyLogin, ClaimsAcrossDaysAndAMissedDay) {
    ScenarioHarness h;
    Calendar cal;
    CalendarInstalled installed(cal);
    cal.takenToday = true; // the start-up showing below is not one of the days
    bootToMenu(h);
    cal.takenToday = false;
    PlayerPrefsManager::IsNewUser(false);
    const std::string panel = "UI Root/DailyLoginParent/DailyLogin_Sprite";
    const std::string receive = panel + "/Receive_Button";

    struct Day {
        bool missedBefore;
        int expectedIndex;
        int gold, diamonds; // after the claim
    };
    const Day days[] = {{false, 0, 200, 0}, {false, 1, 200, 20}, {false, 2, 700, 20}, {true, 0, 900, 20}};
    bool first = true;
    for (const Day& d : days) {
        if (!first) cal.newDay(d.missedBefore);
        first = false;
        GameMenuUI::isFirstIN = true; // a new run of the game each day
        ASSERT_TRUE(h.loadScene("MainMenuScene"));
        h.step(2);
        // The panel opens by itself on the first showing while today's reward is open.
        auto* ui = h.component<DailyLoginUI>(panel);
        ASSERT_NE(ui, nullptr) << "day index " << d.expectedIndex;
        EXPECT_EQ(ui->gridStates()[static_cast<std::size_t>(d.expectedIndex)], 1);
        ASSERT_TRUE(h.click(receive));
        EXPECT_EQ(PlayerPrefsManager::Gold(), d.gold);
        EXPECT_EQ(PlayerPrefsManager::Diamond(), d.diamonds);
        EXPECT_FALSE(h.component<engine::UIBoxCollider>(receive)->enabled());
        EXPECT_EQ(ui->gridStates()[static_cast<std::size_t>(d.expectedIndex)], 2);
        // A second claim the same day pays nothing.
        ui->RecieveButtonMethod();
        EXPECT_EQ(PlayerPrefsManager::Gold(), d.gold);
        // The back key closes the panel.
        h.tapKey(engine::kBackKey);
        h.step(2);
        EXPECT_EQ(h.find(panel), nullptr);
        EXPECT_TRUE(BackListener::backStack.empty());
    }

    // The same day again: the panel does not open by itself, and shows today as taken.
    GameMenuUI::isFirstIN = true;
    ASSERT_TRUE(h.loadScene("MainMenuScene"));
    h.step(2);
    EXPECT_EQ(h.find(panel), nullptr);
}

} // namespace
