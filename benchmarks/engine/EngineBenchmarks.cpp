// Engine core costs: the frame loop with many objects, waiting routines, the store.
#include "benchmarks/common/HeadlessEngineConfig.h"
#include "engine/core/Engine.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// A component doing next to nothing in its per-frame and physics-step hooks, so that a
// frame's time is the engine's own overhead.
class Busy : public engine::Component {
public:
    void fixedUpdate() override { ++steps; }
    void update() override { ++updates; }
    void lateUpdate() override { benchmark::DoNotOptimize(updates); }
    int steps = 0;
    int updates = 0;
};

// 1,000 active objects with three components each; one headless frame (1/60 s) per
// iteration, so that physics steps (0.02 s) run in five frames out of six.
void BM_FrameWithThousandObjects(benchmark::State& state) {
    const int objects = static_cast<int>(state.range(0));
    engine::Engine eng(headlessEngineConfig());
    for (int i = 0; i < objects; ++i) {
        engine::GameObject* g = eng.world().createObject("Obj" + std::to_string(i));
        for (int k = 0; k < 3; ++k)
            g->addComponent<Busy>();
    }
    eng.runFrame(engine::Engine::kHeadlessFrameTime); // first-frame hooks
    const double fixedBefore = engine::Time::fixedTime();
    for (auto _ : state)
        eng.runFrame(engine::Engine::kHeadlessFrameTime);
    const double steps = (engine::Time::fixedTime() - fixedBefore) / engine::Time::fixedDeltaTime();
    state.counters["physics_steps_per_frame"] = steps / static_cast<double>(state.iterations());
    state.counters["components"] = objects * 3;
}
BENCHMARK(BM_FrameWithThousandObjects)->Arg(1000)->Unit(benchmark::kMicrosecond);

// A component with no per-frame hook of its own, as most of an interface's are (labels,
// sprites, colliders, listeners).
class Quiet : public engine::Component {};

// A fight's mix: range(0) components without per-frame hooks (an interface) and 20 busy
// ones; one headless frame per iteration. The frame loops visit only the busy ones.
void BM_FrameWithQuietComponents(benchmark::State& state) {
    const int quiet = static_cast<int>(state.range(0));
    engine::Engine eng(headlessEngineConfig());
    for (int i = 0; i < quiet; ++i)
        eng.world().createObject("Quiet" + std::to_string(i))->addComponent<Quiet>();
    for (int i = 0; i < 20; ++i)
        eng.world().createObject("Busy" + std::to_string(i))->addComponent<Busy>();
    eng.runFrame(engine::Engine::kHeadlessFrameTime); // first-frame hooks (empty ones found)
    eng.runFrame(engine::Engine::kHeadlessFrameTime);
    for (auto _ : state)
        eng.runFrame(engine::Engine::kHeadlessFrameTime);
    state.counters["components"] = quiet + 20;
}
BENCHMARK(BM_FrameWithQuietComponents)->Arg(2000)->Unit(benchmark::kMicrosecond);

// An interface's hidden panels: range(0) components with a per-frame hook on inactive
// objects beside 20 busy ones; one headless frame per iteration. The loops walk only the
// live ones.
void BM_FrameWithHiddenComponents(benchmark::State& state) {
    const int hidden = static_cast<int>(state.range(0));
    engine::Engine eng(headlessEngineConfig());
    std::vector<engine::GameObject*> panels;
    for (int i = 0; i < hidden; ++i) {
        engine::GameObject* g = eng.world().createObject("Hidden" + std::to_string(i));
        g->addComponent<Busy>();
        panels.push_back(g);
    }
    for (int i = 0; i < 20; ++i)
        eng.world().createObject("Busy" + std::to_string(i))->addComponent<Busy>();
    eng.runFrame(engine::Engine::kHeadlessFrameTime); // started
    for (engine::GameObject* g : panels)
        g->setActive(false);
    eng.runFrame(engine::Engine::kHeadlessFrameTime);
    for (auto _ : state)
        eng.runFrame(engine::Engine::kHeadlessFrameTime);
    state.counters["components"] = hidden + 20;
}
BENCHMARK(BM_FrameWithHiddenComponents)->Arg(2000)->Unit(benchmark::kMicrosecond);

class RoutineOwner : public engine::Component {};

engine::Routine longWait() {
    for (;;)
        co_await engine::WaitSeconds{1.0e6f};
}

engine::Routine shortLoop() {
    for (;;)
        co_await engine::WaitSeconds{0.1f};
}

// 10,000 routines waiting on scaled seconds: range(1) = 0 waits that never end during the
// run, 1 waits of 0.1 s in a loop (each routine resumes every sixth frame).
void BM_RoutinesWaitingOnSeconds(benchmark::State& state) {
    const int routines = static_cast<int>(state.range(0));
    const bool looping = state.range(1) != 0;
    engine::Engine eng(headlessEngineConfig());
    engine::GameObject* g = eng.world().createObject("Owner");
    auto* owner = g->addComponent<RoutineOwner>();
    for (int i = 0; i < routines; ++i)
        owner->startRoutine(looping ? shortLoop() : longWait());
    eng.runFrame(engine::Engine::kHeadlessFrameTime);
    for (auto _ : state)
        eng.runFrame(engine::Engine::kHeadlessFrameTime);
    state.counters["per_routine"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * routines,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RoutinesWaitingOnSeconds)->Args({10000, 0})->Args({10000, 1})->Unit(benchmark::kMicrosecond);

// 100,000 preference writes, then one save to a fresh file.
void BM_PrefsWritesThenSave(benchmark::State& state) {
    const int writes = static_cast<int>(state.range(0));
    const auto dir =
        std::filesystem::temp_directory_path() / ("fencing-bench-prefs-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const auto file = dir / ("prefs-" + std::to_string(round++) + ".sqlite");
        {
            engine::Prefs prefs;
            prefs.open(file);
            state.ResumeTiming();
            for (int i = 0; i < writes; ++i) {
                switch (i % 3) {
                case 0:
                    prefs.setInt("Key" + std::to_string(i), i);
                    break;
                case 1:
                    prefs.setFloat("Key" + std::to_string(i), static_cast<float>(i) * 0.5f);
                    break;
                default:
                    prefs.setString("Key" + std::to_string(i), "value " + std::to_string(i));
                    break;
                }
            }
            if (!prefs.save()) state.SkipWithError("save failed");
            state.PauseTiming();
        }
        std::filesystem::remove(file);
        state.ResumeTiming();
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_PrefsWritesThenSave)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

BENCHMARK_MAIN();
