#pragma once

#include "data/PlayerPrefsManager.h"
#include "engine/core/Clock.h"
#include "engine/core/RunReport.h"
#include "framework/FirstSceneController.h"
#include "framework/GameManager.h"
#include "framework/LaunchOptions.h"
#include "tests/harness/ScenarioHarness.h"

#include <gtest/gtest.h>

#include <string>

// A player who has been through the guided first bout, booted straight into a scene: the
// first run stores the finished guides (and, as the fixture asks, more of a returning
// player's past) before any scene reads the store. No bot plays and nothing quits after a
// bout; the run report starts empty. Base is the fixture's gtest base (::testing::Test,
// or ::testing::TestWithParam<T> for a table of cases).
template <class Base = ::testing::Test> class ReturningPlayerTest : public Base {
protected:
    struct Past {
        // The rating prompt was closed once: results arrange adverts and the revive offer.
        bool rated = false;
        // A player of earlier days: the daily login, the ranking ladder and the reminder are
        // past their first showing.
        bool earlierDays = false;
    };

    explicit ReturningPlayerTest(Past past = {}) : past_(past) {}

    void SetUp() override {
        GameManager::E_FirstRunInitiated = [past = past_] {
            PlayerPrefsManager::NewbieGuide_1(false);
            PlayerPrefsManager::NewbieGuide_2(false);
            if (past.rated) PlayerPrefsManager::hasRate(true);
            if (past.earlierDays) {
                PlayerPrefsManager::IsNewUser(false);
                PlayerPrefsManager::ArenaButtonState(2);
                PlayerPrefsManager::hasReminderShowed(true);
            }
        };
        LaunchOptions::autoplay.reset();
        LaunchOptions::quitAfterBout = false;
        engine::RunReport::clear();
    }

    void TearDown() override {
        GameManager::E_FirstRunInitiated = nullptr;
        FirstSceneController::firstTarget.clear();
        LaunchOptions::autoplay.reset();
        engine::Clock::setNowForTesting(std::nullopt);
    }

    // Boots through the first scene into that scene; false when it is not reached in time.
    bool BootInto(const std::string& scene, int maxFrames = 600) {
        FirstSceneController::firstTarget = scene;
        if (!h.loadScene("InitiateScene")) return false;
        return h.stepUntil([this, &scene] { return h.activeSceneName() == scene; }, maxFrames);
    }

    ScenarioHarness h;

private:
    Past past_;
};
