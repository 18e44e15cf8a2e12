#pragma once

#include "app/CommandLine.h"
#include "app/Monkey.h"
#include "app/ProgressNotice.h"
#include "engine/prefs/FolderLock.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Engine;
class FrameSystem;
class RenderSystem;
class Window;
} // namespace engine

class DesktopNativeLayer;
class InputScript;

// Sets the engine up for the chosen options (window or headless, systems, component
// types), runs the frames from the first scene on and writes the summary.

class Game {
public:
    explicit Game(CommandLine options);
    ~Game();
    // Returns the process exit code.
    int run();
    // A run that went through to its end: the progress is saved and the report written,
    // so the window, the GL objects and the scene need no orderly tear-down.
    bool mayEndAtOnce() const { return ended_; }
    // Called after each frame, while the scene is live (tests look at the running game).
    std::function<void()> onFrame;

private:
    bool prepare(int& exitCode);
    bool createSystems(int& exitCode);
    void applyBoutOptions() const;
    void onFirstRunInitiated();
    void loop();
    // After a load failure left a scene unplayable: false when the run must stop (headless,
    // or nowhere to go back to), else the player is told and taken to the main menu.
    bool leaveUnplayableScene();
    // False when the report could not be written.
    bool writeReport(double wallMs) const;
    int dumpPrefs() const;
    // A message on stderr and, with a window, in a message box.
    void tell(const std::string& message) const;
    static nlohmann::json CareerSummary();

    CommandLine options_;
    std::filesystem::path resources_;
    std::filesystem::path dataDir_;
    std::unique_ptr<engine::Engine> engine_;
    std::unique_ptr<engine::Window> window_;
    engine::RenderSystem* render_ = nullptr;
    std::vector<std::unique_ptr<engine::FrameSystem>> systems_;
    ProgressNotice* notice_ = nullptr;
    DesktopNativeLayer* native_ = nullptr;
    Monkey* monkey_ = nullptr;
    engine::FolderLock folderLock_;
    int exitCode_ = 0;
    bool ended_ = false;
    InputScript* script_ = nullptr;
};
