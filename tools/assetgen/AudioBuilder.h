#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

// Writes every clip of audio.json as AudioClips/<name>.wav: the effects
// ("effects") and the music loops ("music").
class AudioBuilder {
public:
    AudioBuilder(nlohmann::json recipe, std::string recipePath);
    // Returns the names written, in recipe order.
    std::vector<std::string> write(const std::string& clipDir) const;

private:
    nlohmann::json recipe_;
    std::string path_;
};
