/*
 * Loads the duel scene with the shortcuts added as an engine system, waits until the player's
 * buttons may be pressed, then sends D and J and compares the press and release events the
 * controller raised.
 */
#include "tests/harness/ScenarioHarness.h"

#include "app/ControlShortcuts.h"
#include "fencing/PlayerController.h"
#include "framework/LaunchOptions.h"

#include "engine/core/Engine.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

namespace {

// Keys press and release the fight's on-screen controls through the UI, as taps do.
TEST(ControlShortcuts, KeysPressAndReleaseTheOnScreenControls) {
    // Set for the whole process, so it is reset at the end for later tests.
    LaunchOptions::autoplay = false;
    ScenarioHarness h;
    ControlShortcuts shortcuts;
    h.engine().addSystem(&shortcuts);
    ASSERT_TRUE(h.loadScene("DuelScene"));
    auto* player = h.component<PlayerController>("Player"); // disabled until the bout starts
    ASSERT_NE(player, nullptr);
    // At 60 steps a second this allows the bout 15 seconds to start.
    ASSERT_TRUE(h.stepUntil([&] { return player->canPressButton; }, 60 * 15));

    std::vector<bool> attack, forward;
    player->E_AttackChange.Add([&](bool pressed) { attack.push_back(pressed); });
    player->E_MoveFowardChange.Add([&](bool pressed) { forward.push_back(pressed); });
    h.pressKey(engine::Key::D);
    h.step(3);
    h.releaseKey(engine::Key::D);
    h.step(2);
    EXPECT_EQ(forward, (std::vector<bool>{true, false}));

    h.tapKey(engine::Key::J);
    h.step(3);
    EXPECT_EQ(attack, (std::vector<bool>{true, false}));
    // shortcuts is destroyed before h, so the engine must drop its pointer first.
    h.engine().removeSystem(&shortcuts);
    LaunchOptions::autoplay.reset();
}

} // namespace
