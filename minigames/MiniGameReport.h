#pragma once

#include "engine/core/Routine.h"

#include <string>

namespace engine {
class Component;
}

// What a finished mini-game adds to the run's summary (`--report`): an entry of the
// "minigames" list with the game, the difficulty, the score, the gold paid and the seconds
// played. A headless run without a frame or time limit then quits, as after a bout.
class MiniGameReport {
public:
    MiniGameReport() = delete;
    static constexpr float kQuitDelay = 0.5f;

    // Records the game; `owner` runs the quit when one is due.
    static void Record(engine::Component& owner, const std::string& game, int score, int gold, float seconds);
    static const char* DifficultyName();

private:
    static engine::Routine QuitSoon();
};
