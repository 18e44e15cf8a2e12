#pragma once

#include "engine/core/FrameSystem.h"

#include <chrono>
#include <cstdint>
#include <deque>
#include <random>
#include <set>
#include <string>

namespace engine {
class Engine;
}

// A soak run: random taps, clicks, touches, keys and gamepad buttons, fed through the
// engine's input queue as a player's would be, over whatever scenes the game reaches.
// After every frame it checks what must always hold (currencies never negative, star
// counts 0 to 3, level states 0 to 2, no scene without a control that responds for 60
// seconds); a broken one prints the seed and the last 50 inputs and ends the run with
// exit code 1. Quitting from a menu starts the game over from the first scene instead.
class Monkey : public engine::FrameSystem {
public:
    static constexpr std::size_t kRememberedInputs = 50;
    static constexpr double kStuckSeconds = 60.0;

    Monkey(engine::Engine& engine, std::uint32_t seed, double wallSeconds);

    void endOfFrame() override;
    void sceneLoaded(const std::string& name) override;

    bool finished() const { return finished_; }
    // 0 while every check held; 1 after a violation.
    int exitCode() const { return violated_ ? 1 : 0; }
    // One line: time, frames, inputs, scenes reached.
    std::string summary() const;

private:
    void check();
    void violation(const std::string& what);
    void act();
    void remember(const std::string& input);
    bool tapSomeControl();
    int liveControls() const;

    engine::Engine& engine_;
    std::uint32_t seed_;
    double wallSeconds_;
    std::chrono::steady_clock::time_point started_;
    std::mt19937 rng_;
    std::deque<std::string> recent_;
    std::set<std::string> scenes_;
    std::int64_t inputs_ = 0;
    int restarts_ = 0;
    double withoutControl_ = 0.0;
    double inScene_ = 0.0;
    // A held pointer, touch or key is let go after this many frames.
    int releaseIn_ = -1;
    int heldKind_ = 0;
    int heldKey_ = 0;
    float heldX_ = 0.f, heldY_ = 0.f;
    int wait_ = 0;
    bool finished_ = false;
    bool violated_ = false;
};
