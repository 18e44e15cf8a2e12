/*
 * Owns the game's main services and drives them through one frame at a time. runFrame() advances
 * the clock, then runs input, physics steps, updates, routines, animation, late updates, rendering
 * and GUI in that order, and leaves destruction, saving and scene changes to the end. Registered
 * systems are called at set points between the world's own hooks.
 */
#include "engine/core/Engine.h"

#include "engine/core/Random.h"
#include "engine/core/Time.h"

#include <algorithm>

namespace engine {

namespace {
Engine* g_engine = nullptr;
constexpr double kStepEpsilon = 1e-6;
} // namespace

Engine::Engine(EngineConfig config)
    : config_(std::move(config)), resources_(config_.resourcesRoot), world_(), scenes_(world_) {
    g_engine = this;
    Time::s_ = Time::State{};
    Random::seed(config_.seed);
    if (!config_.prefsFile.empty()) prefs_.open(config_.prefsFile);
    scenes_.loadIndex();
    scenes_.addLoadedListener([this](const std::string& name) {
        // Iterates over a copy, because a system's handler may add or remove systems.
        auto systems = systems_;
        for (FrameSystem* s : systems)
            s->sceneLoaded(name);
    });
}

Engine::~Engine() {
    // Quit hooks need the components alive, so this comes before the world is emptied.
    shutdown();
    world_.destroyAll();
    if (g_engine == this) g_engine = nullptr;
}

Engine& Engine::instance() {
    return *g_engine;
}
bool Engine::exists() {
    return g_engine != nullptr;
}

void Engine::addSystem(FrameSystem* system) {
    // A system already registered is not added twice, which would run its phases twice a frame.
    if (std::find(systems_.begin(), systems_.end(), system) == systems_.end()) systems_.push_back(system);
}

void Engine::removeSystem(FrameSystem* system) {
    std::erase(systems_, system);
}

void Engine::runFrame(float unscaledDeltaTime) {
    Time::State& t = Time::s_;
    // A long stall is cut to the maximum, which also bounds the physics steps it can cause; a
    // negative time becomes 0.
    float dt = std::clamp(unscaledDeltaTime, 0.f, kMaximumDeltaTime);
    t.unscaledDeltaTime = dt;
    t.deltaTime = dt * t.timeScale;
    t.time += t.deltaTime;
    t.unscaledTime += dt;
    ++t.frameCount;

    input_.beginFrame();
    // The copy serves the whole frame: a system added meanwhile waits for the next one, and a
    // removed one is still called until this one ends.
    auto systems = systems_;
    for (FrameSystem* s : systems)
        s->inputPhase();
    world_.runStarts();

    // As many whole physics steps as the scaled time allows (none at time scale 0).
    physicsAccumulator_ += t.deltaTime;
    // The tolerance lets rounding error still complete a step: with a step of 0.02, an accumulated
    // 0.0199999 runs it now, not a frame late.
    while (physicsAccumulator_ + kStepEpsilon >= t.fixedDeltaTime) {
        physicsAccumulator_ -= t.fixedDeltaTime;
        t.fixedTime += t.fixedDeltaTime;
        t.inFixedStep = true;
        world_.fixedUpdateAll();
        for (FrameSystem* s : systems)
            s->physicsStep();
        t.inFixedStep = false;
        world_.runStarts();
    }
    // Such an early step leaves a tiny negative remainder, which is dropped here.
    if (physicsAccumulator_ < 0.0) physicsAccumulator_ = 0.0;

    world_.runStarts();
    world_.updateAll();
    world_.routines().tick();
    for (FrameSystem* s : systems)
        s->animationPhase();
    world_.lateUpdateAll();
    for (FrameSystem* s : systems)
        s->renderPhase();
    world_.guiAll();
    for (FrameSystem* s : systems)
        s->guiPhase();

    world_.flushDestroyed();
    // Progress recorded this frame reaches the file in one transaction.
    prefs_.saveIfRequested();
    scenes_.processPending();
    for (FrameSystem* s : systems)
        s->endOfFrame();
}

void Engine::shutdown() {
    // The destructor calls this too, so the guard keeps quit hooks from running twice after an
    // explicit shutdown.
    if (shutDown_) return;
    shutDown_ = true;
    world_.broadcastApplicationQuit();
    prefs_.save();
}

void Engine::setApplicationPaused(bool paused) {
    world_.broadcastApplicationPause(paused);
}

} // namespace engine
