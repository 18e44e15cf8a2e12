#pragma once

#include <string>

namespace engine {

// What a clip or a curve does past its end. Default takes the clip's own mode (a clip
// whose mode is Default plays once).
enum class WrapMode { Default, Once, Loop, ClampForever, PingPong };

// "default", "once", "loop", "clamp" (also "clampforever"), "pingpong"; case-insensitive.
// Returns false for other text and leaves out unchanged.
bool wrapModeFromName(const std::string& name, WrapMode& out);
const char* wrapModeName(WrapMode mode);

} // namespace engine
