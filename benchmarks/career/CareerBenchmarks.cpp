// How fast the city map opens headless: from the main menu through the loading scene up to
// the map's first frame (its start-up done).
#include "data/PlayerPrefsManager.h"
#include "framework/SceneManager.h"
#include "framework/SceneName.h"
#include "tests/harness/ScenarioHarness.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

void BM_OpenMapFromMainMenu(benchmark::State& state) {
    ScenarioHarness h;
    if (!h.loadScene("InitiateScene") ||
        !h.stepUntil([&] { return h.activeSceneName() == "MainMenuScene"; })) {
        state.SkipWithError("the main menu did not load");
        return;
    }
    PlayerPrefsManager::hasRate(true);
    for (auto _ : state) {
        const auto wallStart = std::chrono::steady_clock::now();
        SceneManager::Instance().LoadScene(SceneName::GameMenuScene);
        h.step();
        const bool arrived = h.stepUntil([&] { return h.activeSceneName() == SceneName::GameMenuScene; });
        h.step();
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count());
        if (!arrived) {
            state.SkipWithError("the map did not open");
            break;
        }
        // Back to the main menu, untimed.
        SceneManager::Instance().LoadScene(SceneName::MainMenuScene);
        h.stepUntil([&] { return h.activeSceneName() == SceneName::MainMenuScene; });
        h.step();
    }
}
BENCHMARK(BM_OpenMapFromMainMenu)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);

} // namespace

BENCHMARK_MAIN();
