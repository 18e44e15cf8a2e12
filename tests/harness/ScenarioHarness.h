#pragma once

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Key.h"
#include "engine/input/Touch.h"
#include "tests/harness/TempFolder.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

// Boots the engine headless for a scenario test: a fresh temporary data folder (with the
// preference store inside it, removed again at the end), a fixed seed, the build's
// resources tree (or another one), the component types and the frame systems (physics,
// animation, null renderer, silent audio, UI) of the modules that are built, and the
// game's process-wide state (GameData, the screen registry, the pools, the back-key
// stack) put back to its start-of-run values.
//
//   ScenarioHarness h;                       // or: Options o; o.seed = 7; ScenarioHarness h(o);
//   h.loadScene("MainMenuScene");            // or h.loadScene("Test", [] { ...build... });
//   h.stepSeconds(1.5f);
//   h.tapKey(engine::kBackKey); h.step();
//   EXPECT_NE(h.find("UI Root/Play_Button"), nullptr);
//   EXPECT_EQ(h.prefs().getInt("Gold"), 100);
class ScenarioHarness {
public:
    struct Options {
        std::uint32_t seed = 1;
        // Empty: the build's resources folder.
        std::filesystem::path resourcesRoot;
        // Empty: a new temporary folder, removed at the end. Given: used and kept.
        std::filesystem::path dataDir;
        // Leave the engine's errors and warnings off stderr (they are still recorded).
        bool quietLog = true;
    };

    struct LogLine {
        engine::LogKind kind;
        std::string message;
    };

    ScenarioHarness();
    explicit ScenarioHarness(Options options);
    ~ScenarioHarness();
    ScenarioHarness(const ScenarioHarness&) = delete;
    ScenarioHarness& operator=(const ScenarioHarness&) = delete;

    static std::filesystem::path defaultResourcesRoot();

    engine::Engine& engine() { return *engine_; }
    engine::World& world() { return engine_->world(); }
    engine::Prefs& prefs() { return engine_->prefs(); }
    engine::Input& input() { return engine_->input(); }
    const std::filesystem::path& dataDir() const { return dataDir_; }
    std::filesystem::path prefsFile() const { return dataDir_ / "prefs.sqlite"; }

    // Quits the running game (quit hooks, store saved) and boots a new one on the same data
    // folder, as a player closing and reopening the game.
    void restart();

    // Scenes: by name (a scene file of the resources) or built by a function. Both switch
    // at once; false (with the reason logged) when the scene cannot be loaded.
    bool loadScene(const std::string& name);
    bool loadScene(const std::string& name, std::function<void()> builder);
    // Makes a built scene known under a name, for code under test that loads it itself.
    void registerScene(const std::string& name, std::function<void()> builder);
    const std::string& activeSceneName() const;

    // Headless frames of 1/60 s.
    void step(int frames = 1);
    // Enough frames for at least this much unscaled time.
    void stepSeconds(float seconds);
    // Steps until the condition holds, at most maxFrames; returns whether it held.
    bool stepUntil(const std::function<bool()>& condition, int maxFrames = 600);
    std::int64_t frames() const { return framesRun_; }

    // Keys: held down from the next frame / released from the next frame / one tap
    // (down in the next frame, up in the one after).
    void pressKey(engine::Key key);
    void releaseKey(engine::Key key);
    void tapKey(engine::Key key);
    // Pointer (pixels, origin bottom left) and touches, seen in the next frame.
    void pointerDown(glm::vec2 position, int button = 0);
    void pointerUp(glm::vec2 position, int button = 0);
    void pointerMove(glm::vec2 position);
    void touch(int fingerId, engine::TouchPhase phase, glm::vec2 position);

    // On-screen controls by object path, as a keyboard or gamepad control presses them:
    // press(true) at once; release sends press(false) and the click. False when the object
    // is not found, inactive, has no enabled collider or (release) is not held.
    bool press(const std::string& path);
    bool release(const std::string& path);
    // Press, one frame, release, one frame.
    bool click(const std::string& path);

    // Scene objects: an active object by name or path, nullptr when absent.
    engine::GameObject* find(const std::string& path) const;
    template <class T> T* component(const std::string& path) const {
        engine::GameObject* g = find(path);
        return g ? g->getComponent<T>() : nullptr;
    }

    // What the engine logged since boot (or since clearLog()).
    const std::vector<LogLine>& log() const { return log_; }
    std::vector<std::string> errors() const;
    bool logContains(const std::string& text) const;
    void clearLog() { log_.clear(); }

private:
    void boot();
    void shutDown();
    static void registerComponentTypes();
    static void resetGameState();

    Options options_;
    std::unique_ptr<TempFolder> tempData_;
    std::filesystem::path dataDir_;
    std::unique_ptr<engine::Engine> engine_;
    std::vector<std::unique_ptr<engine::FrameSystem>> systems_;
    std::vector<LogLine> log_;
    int logCallback_ = 0;
    std::int64_t framesRun_ = 0;
};
