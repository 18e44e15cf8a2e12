#pragma once

#include "app/CommandLine.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

namespace engine {
class Engine;
class FrameSystem;
class RenderSystem;
class Window;
} // namespace engine

// Sets the engine up for the chosen options (window or headless, systems, component
// types), runs the frames from the first scene on and writes the summary.
class InputScript;

class Game {
public:
    explicit Game(CommandLine options);
    ~Game();
    // Returns the process exit code.
    int run();
    // Called after each frame, while the scene is live (tests look at the running game).
    std::function<void()> onFrame;

private:
    bool prepare(int& exitCode);
    bool createSystems(int& exitCode);
    void applyBoutOptions() const;
    void onFirstRunInitiated();
    void loop();
    void writeReport(double wallMs) const;
    static nlohmann::json CareerSummary();

    CommandLine options_;
    std::filesystem::path resources_;
    std::filesystem::path dataDir_;
    std::unique_ptr<engine::Engine> engine_;
    std::unique_ptr<engine::Window> window_;
    engine::RenderSystem* render_ = nullptr;
    std::vector<std::unique_ptr<engine::FrameSystem>> systems_;
    int exitCode_ = 0;
    InputScript* script_ = nullptr;
};
