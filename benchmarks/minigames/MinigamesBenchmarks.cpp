// A headless frame of the bubble game on Hard with its bubbles in flight (the fencer, the
// camera, bubbles launched, falling, landing and going back to the pool), the heap
// allocations of such frames once the pool is warm, and for scale a headless frame of the
// development duel measured the same way. Both report the engine's own per-frame
// allocations; the bubble game's frames add only the relayout of the misses label when a
// bubble lands.
#include "data/PlayerPrefsManager.h"
#include "fencing/AutoplayBot.h"
#include "fencing/DuelSceneController.h"
#include "fencing/FencingComponents.h"
#include "fencing/PlayerController.h"
#include "framework/FirstSceneController.h"
#include "framework/GameData.h"
#include "framework/GameManager.h"
#include "minigames/BubbleObjectPool.h"
#include "minigames/HitBubblesManager.h"
#include "minigames/MinigamesComponents.h"
#include "tests/harness/ScenarioHarness.h"

#include "AllocationCounter.h"

#include <benchmark/benchmark.h>

#include <algorithm>

namespace {

// Frames to warm up before measuring: the pool reaches its most bubbles in flight and
// every bubble has been reused at least once.
constexpr int kWarmUpFrames = 60 * 8;

void BM_BubbleGameFrameHard(benchmark::State& state) {
    registerMinigamesComponents();
    ScenarioHarness h;
    GameData::MiniGameMode = MiniGameMode::Hard;
    FirstSceneController::firstTarget = "HitBubblesGame";
    if (!h.loadScene("InitiateScene") ||
        !h.stepUntil([&] { return h.activeSceneName() == "HitBubblesGame"; })) {
        state.SkipWithError("the bubble game did not load");
        return;
    }
    h.step();
    auto* manager = h.component<HitBubblesManager>("UI Root");
    if (!manager || !h.stepUntil([&] { return manager->isGameStart; }, 600)) {
        state.SkipWithError("the bubble game did not start");
        return;
    }
    // Nobody plays: every bubble lands. The misses are given back so that the game goes on.
    auto keepPlaying = [&] {
        if (manager->FaultTimes() < HitBubblesManager::kFaultTimes)
            manager->FaultTimes(HitBubblesManager::kFaultTimes);
    };
    for (int i = 0; i < kWarmUpFrames; ++i) {
        h.step();
        keepPlaying();
    }
    long allocations = 0;
    long frames = 0;
    std::size_t most = 0;
    for (auto _ : state) {
        AllocationCounter::start();
        h.step();
        allocations += AllocationCounter::stop();
        ++frames;
        keepPlaying();
        most = std::max(most, manager->bubblePool->UsedCount());
    }
    if (manager->isGameFinish) state.SkipWithError("the game ended while measured");
    state.counters["allocs_per_frame"] =
        frames ? static_cast<double>(allocations) / static_cast<double>(frames) : 0.0;
    state.counters["bubbles_in_flight_max"] = static_cast<double>(most);
    state.counters["bubbles_made"] =
        static_cast<double>(manager->bubblePool->UsedCount() + manager->bubblePool->IdleCount());
    FirstSceneController::firstTarget.clear();
}
BENCHMARK(BM_BubbleGameFrameHard)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

// The development duel's headless frame (both fencers, their detectors, the camera).
void BM_DuelFrameForScale(benchmark::State& state) {
    registerFencingComponents();
    ScenarioHarness h;
    if (!h.loadScene("DuelScene")) {
        state.SkipWithError("the duel scene did not load");
        return;
    }
    auto* duel = h.component<DuelSceneController>("Main Camera");
    if (!duel || !duel->Player() || !h.stepUntil([&] { return duel->Player()->canPressButton; }, 600)) {
        state.SkipWithError("the duel did not start");
        return;
    }
    if (auto* bot = h.component<AutoplayBot>("Main Camera")) bot->setEnabled(false);
    h.step(5);
    long allocations = 0;
    long frames = 0;
    for (auto _ : state) {
        AllocationCounter::start();
        h.step();
        allocations += AllocationCounter::stop();
        ++frames;
    }
    // The engine's own per-frame allocations, which the bubble game's frame shares.
    state.counters["allocs_per_frame"] =
        frames ? static_cast<double>(allocations) / static_cast<double>(frames) : 0.0;
}
BENCHMARK(BM_DuelFrameForScale)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

} // namespace

BENCHMARK_MAIN();
