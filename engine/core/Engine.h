#pragma once

#include "engine/core/FrameSystem.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/prefs/Prefs.h"
#include "engine/resources/Resources.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

namespace engine {

struct EngineConfig {
    std::filesystem::path resourcesRoot;
    std::filesystem::path prefsFile; // empty: a store in memory only
    bool headless = true;
    std::uint32_t seed = 0;
};

// Owns the world, the scene loader, input, resources and the preference store, and runs
// one frame in the fixed order:
//   input (UI listeners) -> first-frame hooks -> physics steps (component steps, then
//   triggers) -> per-frame updates -> timed routines -> animation -> late updates ->
//   drawing and GUI -> deferred destruction and a requested scene switch.
class Engine {
public:
    static constexpr float kHeadlessFrameTime = 1.f / 60.f;
    static constexpr float kMaximumDeltaTime = 1.f / 3.f;

    explicit Engine(EngineConfig config);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& instance();
    static bool exists();

    World& world() { return world_; }
    SceneLoader& scenes() { return scenes_; }
    Input& input() { return input_; }
    Resources& resources() { return resources_; }
    Prefs& prefs() { return prefs_; }
    const EngineConfig& config() const { return config_; }
    bool headless() const { return config_.headless; }

    // Systems are not owned; they must outlive their registration.
    void addSystem(FrameSystem* system);
    void removeSystem(FrameSystem* system);

    void runFrame(float unscaledDeltaTime);
    void requestQuit() { quitRequested_ = true; }
    // Takes a quit request back (a soak run keeps playing after the quit button).
    void cancelQuit() { quitRequested_ = false; }
    bool quitRequested() const { return quitRequested_; }
    // Application quit: the components' quit hooks, then the store is saved.
    void shutdown();
    void setApplicationPaused(bool paused);

private:
    EngineConfig config_;
    Resources resources_;
    Prefs prefs_;
    Input input_;
    World world_;
    SceneLoader scenes_;
    std::vector<FrameSystem*> systems_;
    double physicsAccumulator_ = 0.0;
    bool quitRequested_ = false;
    bool shutDown_ = false;
};

} // namespace engine
