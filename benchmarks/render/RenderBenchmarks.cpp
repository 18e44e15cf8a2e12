// Frame cost of the GL renderer at 1280x720 (run under xvfb-run with Mesa's llvmpipe):
// a bare frame (clear and present) side by side with a lit scene of several meshes,
// two skinned fencers and a spark effect. The argument is the multisampling level (4 is
// the renderer's default). BM_SceneToBareFrameRatio alternates the two frames in one
// loop, which keeps the comparison fair on a busy machine.

#include "tests/render/DemoScene.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/GLFunctions.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Window.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>

namespace {

engine::Engine* g_engine = nullptr;
engine::Window* g_window = nullptr;
demo::Scene* g_scene = nullptr;
engine::GameObject* g_props = nullptr;

void run(benchmark::State& state, bool withScene) {
    if (!g_window || !g_window->isOpen()) {
        state.SkipWithError("no window (run under xvfb-run)");
        return;
    }
    engine::RenderSystem::Options opt;
    opt.msaaSamples = static_cast<int>(state.range(0));
    auto render = engine::RenderSystem::createForWindow(*g_window, opt);
    if (!render) {
        state.SkipWithError("no GL renderer");
        return;
    }
    // Everything but the camera sits under one root, switched off for the bare frame.
    g_props->setActive(withScene);
    float t = 0.f;
    for (auto _ : state) {
        t += 1.f / 60.f;
        if (withScene) {
            demo::pose(g_scene->left, 0.5f + 0.5f * std::sin(t * 3.f));
            demo::pose(g_scene->right, 0.5f + 0.5f * std::cos(t * 2.f));
            if (!g_scene->sparks->isPlaying()) g_scene->sparks->play();
            g_scene->sparks->simulate(1.f / 60.f);
        }
        render->drawFrame();
        engine::glFinish();
    }
    state.counters["draw_calls"] = static_cast<double>(render->lastDrawCalls());
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// Both frames interleaved, so that both see the same machine load: counters give the
// mean wall time of each and their ratio.
void BM_SceneToBareFrameRatio(benchmark::State& state) {
    if (!g_window || !g_window->isOpen()) {
        state.SkipWithError("no window (run under xvfb-run)");
        return;
    }
    engine::RenderSystem::Options opt;
    opt.msaaSamples = static_cast<int>(state.range(0));
    auto render = engine::RenderSystem::createForWindow(*g_window, opt);
    if (!render) {
        state.SkipWithError("no GL renderer");
        return;
    }
    using Clock = std::chrono::steady_clock;
    double bare = 0.0, scene = 0.0;
    float t = 0.f;
    for (auto _ : state) {
        t += 1.f / 60.f;
        g_props->setActive(false);
        auto a = Clock::now();
        render->drawFrame();
        engine::glFinish();
        auto b = Clock::now();
        g_props->setActive(true);
        demo::pose(g_scene->left, 0.5f + 0.5f * std::sin(t * 3.f));
        demo::pose(g_scene->right, 0.5f + 0.5f * std::cos(t * 2.f));
        if (!g_scene->sparks->isPlaying()) g_scene->sparks->play();
        g_scene->sparks->simulate(1.f / 60.f);
        auto c = Clock::now();
        render->drawFrame();
        engine::glFinish();
        auto d = Clock::now();
        bare += std::chrono::duration<double, std::milli>(b - a).count();
        scene += std::chrono::duration<double, std::milli>(d - c).count();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["bare_ms"] = bare / n;
    state.counters["scene_ms"] = scene / n;
    state.counters["ratio"] = bare > 0.0 ? scene / bare : 0.0;
}

void BM_ClearAndPresent(benchmark::State& state) {
    run(state, false);
}
void BM_LitSceneTwoSkinnedFencers(benchmark::State& state) {
    run(state, true);
}

BENCHMARK(BM_ClearAndPresent)->Arg(4)->Arg(0)->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseRealTime();
BENCHMARK(BM_LitSceneTwoSkinnedFencers)
    ->Arg(4)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0)
    ->UseRealTime();
BENCHMARK(BM_SceneToBareFrameRatio)
    ->Arg(4)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0)
    ->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    engine::Log::setQuiet(true);
    auto root = std::filesystem::temp_directory_path() / "render_benchmarks";
    std::filesystem::create_directories(root);
    engine::Engine eng(engine::EngineConfig{root, {}, false, 1});
    engine::Window window(1280, 720, false, "render benchmark");
    window.setVSync(false);
    g_engine = &eng;
    g_window = &window;

    // The scene, with everything but the camera moved under "Props".
    demo::Scene scene = demo::build(eng.world());
    g_scene = &scene;
    g_props = eng.world().createObject("Props");
    for (auto* obj : eng.world().allRoots())
        if (obj != g_props && obj != &scene.camera->gameObject())
            obj->transform().setParent(&g_props->transform(), true);

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::filesystem::remove_all(root);
    return 0;
}
