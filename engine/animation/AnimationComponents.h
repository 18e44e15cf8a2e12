#pragma once

namespace engine {

// Registers "Animation" and "Model" for scene files.
void registerAnimationComponents();

} // namespace engine
