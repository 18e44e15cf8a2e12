// One physics step of the development duel with the real fencer model: both fencers'
// controllers and state machines, the physics system's trigger pass over every weapon
// detector, and the swept ray casts of the two ray-casting detectors; and the allocations
// made by those ray casts.
#include "engine/physics/PhysicsSystem.h"
#include "fencing/AutoplayBot.h"
#include "fencing/DuelSceneController.h"
#include "fencing/EnemyController.h"
#include "fencing/FencingComponents.h"
#include "fencing/PlayerController.h"
#include "fencing/ScoreDetector.h"
#include "tests/harness/ScenarioHarness.h"

#include "AllocationCounter.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

const bool kRegistered = (registerFencingComponents(), true);

// The duel running, the fencers released and standing in range, the bot off so that every
// iteration does the same work.
struct DuelBench {
    ScenarioHarness h;
    DuelSceneController* duel = nullptr;
    PlayerController* player = nullptr;
    EnemyController* enemy = nullptr;
    std::vector<ScoreDetector*> detectors;
    std::vector<ScoreDetector*> rayDetectors;
    bool ok = false;

    DuelBench() {
        if (!h.loadScene("DuelScene")) return;
        duel = h.component<DuelSceneController>("Main Camera");
        if (!duel || !duel->Player() || !duel->Enemy()) return;
        if (auto* bot = h.component<AutoplayBot>("Main Camera")) bot->setEnabled(false);
        player = duel->Player();
        enemy = duel->Enemy();
        if (!h.stepUntil([this] { return player->canPressButton; }, 600)) return;
        enemy->enemyWait = true;
        for (FencerController* f :
             {static_cast<FencerController*>(player), static_cast<FencerController*>(enemy)})
            for (ScoreDetector* d : f->gameObject().getComponentsInChildren<ScoreDetector>(true)) {
                detectors.push_back(d);
                if (d->isRayCastScript) rayDetectors.push_back(d);
            }
        h.step(5);
        ok = engine::PhysicsSystem::current() && rayDetectors.size() == 2;
    }
};

// As if the blade points had been 8 cm behind a frame ago.
void SweepFromBehind(ScoreDetector& d) {
    for (int i = 0; i < 2; ++i)
        if (engine::GameObject* p = d.rayCastPoints[i].get())
            d.lastPositions[i] =
                p->transform().position() - glm::vec3(0.08f, 0.f, 0.f) * (d.rayLayer == 15 ? 1.f : -1.f);
}

DuelBench& Bench() {
    static DuelBench bench;
    return bench;
}

void BM_DuelPhysicsStep(benchmark::State& state) {
    DuelBench& b = Bench();
    if (!b.ok) {
        state.SkipWithError("the duel scene or the fencer model is not available");
        return;
    }
    engine::PhysicsSystem* physics = engine::PhysicsSystem::current();
    for (auto _ : state) {
        b.player->fixedUpdate();
        b.enemy->fixedUpdate();
        physics->physicsStep();
        // The blades swept over a lunge's distance in one frame, so the rays have length.
        for (ScoreDetector* d : b.rayDetectors) {
            SweepFromBehind(*d);
            d->update();
        }
    }
    state.counters["detectors"] = static_cast<double>(b.detectors.size());
}
BENCHMARK(BM_DuelPhysicsStep);

void BM_DuelSweptRayCasts(benchmark::State& state) {
    DuelBench& b = Bench();
    if (!b.ok) {
        state.SkipWithError("the duel scene or the fencer model is not available");
        return;
    }
    long allocations = 0;
    long casts = 0;
    for (auto _ : state) {
        for (ScoreDetector* d : b.rayDetectors)
            SweepFromBehind(*d);
        AllocationCounter::start();
        for (ScoreDetector* d : b.rayDetectors)
            d->RayCastUpdateMethod();
        allocations += AllocationCounter::stop();
        casts += static_cast<long>(b.rayDetectors.size());
    }
    state.counters["allocs_per_cast"] =
        casts ? static_cast<double>(allocations) / static_cast<double>(casts) : 0.0;
}
BENCHMARK(BM_DuelSweptRayCasts);

// A whole headless frame of the duel (animation, physics, the fencers, camera), for scale.
void BM_DuelFrame(benchmark::State& state) {
    DuelBench& b = Bench();
    if (!b.ok) {
        state.SkipWithError("the duel scene or the fencer model is not available");
        return;
    }
    for (auto _ : state)
        b.h.step();
}
BENCHMARK(BM_DuelFrame);

} // namespace

BENCHMARK_MAIN();
