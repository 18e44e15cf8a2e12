#pragma once

#include "engine/core/Engine.h"

#include <filesystem>

// An engine for benchmarks: headless, seeded, reading no game resources.
inline engine::EngineConfig headlessEngineConfig() {
    engine::EngineConfig c;
    c.resourcesRoot = std::filesystem::temp_directory_path() / "fencing-bench-no-resources";
    c.headless = true;
    c.seed = 1;
    return c;
}
