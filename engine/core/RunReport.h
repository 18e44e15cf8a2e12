#pragma once

#include <nlohmann/json.hpp>

#include <string>

namespace engine {

// Named sections that parts of the game add to the summary printed at exit
// (`--report`): the program adds frames, times and scenes, the game adds its bouts.
class RunReport {
public:
    static void set(const std::string& key, nlohmann::json value);
    static void append(const std::string& key, nlohmann::json value);
    static const nlohmann::json& sections();
    static void clear();
};

} // namespace engine
