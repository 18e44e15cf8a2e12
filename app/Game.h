#pragma once

#include "app/CommandLine.h"

#include <filesystem>
#include <memory>

namespace engine {
class Engine;
}

// Sets the engine up for the chosen options, runs the frames and writes the summary.
class Game {
public:
    explicit Game(CommandLine options);
    ~Game();
    // Returns the process exit code.
    int run();

private:
    bool prepare(int& exitCode);
    void loop();
    void writeReport(double wallMs) const;

    CommandLine options_;
    std::filesystem::path resources_;
    std::filesystem::path dataDir_;
    std::unique_ptr<engine::Engine> engine_;
};
