/*
 * Tests the harness itself: pressing a control by its object path, saving and resetting state over
 * a restart, and removing the data folder. The harness lives in an inner block, so its destructor
 * has run before the last check looks for the folder.
 */
#include "engine/ui/UIBoxCollider.h"
#include "engine/ui/UIEventListener.h"
#include "engine/ui/UIWidget.h"
#include "framework/GameData.h"
#include "tests/harness/ScenarioHarness.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

TEST(Harness, PressesControlsByPathAndCleansUpItsDataFolder) {
    std::filesystem::path data;
    {
        ScenarioHarness h;
        data = h.dataDir();
        h.loadScene("Menu", [] {
            engine::GameObject* panel = engine::World::current()->createObject("Upper_Panel");
            engine::GameObject* b =
                engine::World::current()->createObject("Pause_Button", &panel->transform());
            b->addComponent<engine::UIWidget>();
            b->addComponent<engine::UIBoxCollider>()->setSize({100.f, 40.f});
        });
        std::vector<std::string> events;
        auto& l = engine::UIEventListener::get(*h.find("Upper_Panel/Pause_Button"));
        l.onPress.push_back([&](engine::GameObject&, bool down) { events.push_back(down ? "down" : "up"); });
        l.onClick.push_back([&](engine::GameObject&) { events.push_back("click"); });
        h.step();
        EXPECT_TRUE(h.click("Upper_Panel/Pause_Button"));
        EXPECT_EQ(events, (std::vector<std::string>{"down", "up", "click"}));
        // A path that matches no object is reported by the return value.
        EXPECT_FALSE(h.press("Upper_Panel/No_Button"));

        // The two values take opposite paths through the restart: the preference is saved and read
        // back, while the static game value returns to its start value.
        h.prefs().setInt("Gold", 7);
        GameData::Level = 5;
        h.restart();
        EXPECT_EQ(h.prefs().getInt("Gold"), 7) << "the store was saved at quit";
        EXPECT_EQ(GameData::Level, 1) << "a new run starts from the start values";
        EXPECT_TRUE(std::filesystem::exists(h.prefsFile()));
    }
    EXPECT_FALSE(std::filesystem::exists(data));
}

} // namespace
