// How fast whole bouts and scene changes run headless: a Regular bout played by the
// autoplay bot (reported as game seconds per wall second), and a change from the fight
// scene through the loading scene back into a fresh fight scene.
#include "bout/FightView.h"
#include "bout/GameFinishUI.h"
#include "data/PlayerPrefsManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "framework/FirstSceneController.h"
#include "framework/GameData.h"
#include "framework/GameManager.h"
#include "framework/LaunchOptions.h"
#include "framework/MVCName.h"
#include "framework/MVC_MainController.h"
#include "framework/MyTimer.h"
#include "framework/SceneManager.h"
#include "tests/harness/ScenarioHarness.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>

namespace {

using Clock = std::chrono::steady_clock;

bool EnterFight(ScenarioHarness& h) {
    GameManager::E_FirstRunInitiated = [] {
        PlayerPrefsManager::NewbieGuide_1(false);
        PlayerPrefsManager::NewbieGuide_2(false);
    };
    GameData::gameMode = GameMode::Regular;
    GameData::CurCityID = 3;
    GameData::Level = 3;
    FirstSceneController::firstTarget = "FightingScene";
    if (!h.loadScene("InitiateScene")) return false;
    return h.stepUntil([&] { return h.activeSceneName() == "FightingScene"; });
}

bool ResultUp() {
    auto* view = MVC_MainController::Instance().GetView<FightView>(MVCName::FightUI);
    return view && view->gameFinishUI && view->gameFinishUI->gameObject().activeInHierarchy();
}

// One whole Regular bout per iteration, from the scene's first frame to the result screen.
void BM_AutoplayedRegularBout(benchmark::State& state) {
    double gameSeconds = 0.0;
    double wallSeconds = 0.0;
    double fencingGame = 0.0;
    double fencingWall = 0.0;
    std::uint32_t seed = 1;
    for (auto _ : state) {
        ScenarioHarness::Options options;
        options.seed = seed++;
        ScenarioHarness h(options);
        LaunchOptions::autoplay = true;
        if (!EnterFight(h)) {
            state.SkipWithError("the fight scene did not load");
            break;
        }
        const double gameStart = engine::Time::time();
        const auto wallStart = Clock::now();
        // The first frames start the scene (fencers' suits, the HUD, the result screen):
        // they are part of the bout; the exchanges alone are reported beside it.
        auto* timer = h.component<MyTimer>("Main Camera");
        h.stepUntil([&] { return !timer || !timer->isPause; }, 60 * 60);
        const double fencingGameStart = engine::Time::time();
        const auto fencingWallStart = Clock::now();
        const bool finished = h.stepUntil(ResultUp, 60 * 600);
        const auto wallEnd = Clock::now();
        const double wall = std::chrono::duration<double>(wallEnd - wallStart).count();
        fencingGame += engine::Time::time() - fencingGameStart;
        fencingWall += std::chrono::duration<double>(wallEnd - fencingWallStart).count();
        if (!finished) {
            state.SkipWithError("the bout did not finish");
            break;
        }
        state.SetIterationTime(wall);
        gameSeconds += engine::Time::time() - gameStart;
        wallSeconds += wall;
    }
    LaunchOptions::autoplay.reset();
    GameManager::E_FirstRunInitiated = nullptr;
    FirstSceneController::firstTarget.clear();
    if (wallSeconds > 0.0) {
        state.counters["game_s_per_wall_s"] = gameSeconds / wallSeconds;
        state.counters["game_s_per_bout"] = gameSeconds / static_cast<double>(state.iterations());
        if (fencingWall > 0.0) state.counters["fencing_game_s_per_wall_s"] = fencingGame / fencingWall;
    }
}
BENCHMARK(BM_AutoplayedRegularBout)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

// From the fight scene through the loading scene into a new fight scene, up to the new
// scene's first frame.
void BM_SceneChangeThroughLoadingScene(benchmark::State& state) {
    ScenarioHarness h;
    if (!EnterFight(h)) {
        state.SkipWithError("the fight scene did not load");
        return;
    }
    h.step();
    for (auto _ : state) {
        const auto wallStart = Clock::now();
        SceneManager::Instance().LoadScene("FightingScene");
        h.step();
        const bool arrived = h.stepUntil([&] { return h.activeSceneName() == "FightingScene"; });
        h.step();
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - wallStart).count());
        if (!arrived) {
            state.SkipWithError("the scene change did not arrive");
            break;
        }
    }
    GameManager::E_FirstRunInitiated = nullptr;
    FirstSceneController::firstTarget.clear();
}
BENCHMARK(BM_SceneChangeThroughLoadingScene)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);

} // namespace

BENCHMARK_MAIN();
