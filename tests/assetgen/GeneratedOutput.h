#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

// Reads what the generator wrote into the build's resources folder.
class GeneratedOutput {
public:
    struct Image {
        int width = 0;
        int height = 0;
        std::vector<std::uint8_t> rgba;
        const std::uint8_t* pixel(int x, int y) const {
            return &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
        }
    };

    static std::string root() { return ASSETGEN_OUTPUT_DIR; }
    static std::string sourceRoot() { return ASSETGEN_SOURCE_ROOT; }
    // Empty image (width 0) when the file cannot be read.
    static Image loadPng(const std::string& path);
    static nlohmann::json loadJson(const std::string& path);
    static const nlohmann::json& atlas();
    static const nlohmann::json& required();
};
