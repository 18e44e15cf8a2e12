#pragma once

#include "engine/core/FrameSystem.h"

#include <string>

// A message over the game window that stays in view while the player's progress cannot
// be saved: set when a save fails, cleared by the next save that succeeds.
class ProgressNotice : public engine::FrameSystem {
public:
    void show(const std::string& message) { message_ = message; }
    void clear() { message_.clear(); }
    const std::string& message() const { return message_; }
    void guiPhase() override;

private:
    std::string message_;
};
