/*
 * Loads generated files for the tests and turns read failures into empty values that a test can
 * assert on. The atlas table and the required list are each read on first use and then shared as
 * static values.
 */
#include "GeneratedOutput.h"

#include "RecipeFile.h"

#include <fstream>
#include <stb_image.h>

GeneratedOutput::Image GeneratedOutput::loadPng(const std::string& path) {
    Image img;
    int n = 0;
    unsigned char* data = stbi_load(path.c_str(), &img.width, &img.height, &n, 4);
    if (data == nullptr) return Image{};
    img.rgba.assign(data, data + static_cast<std::size_t>(img.width) * img.height * 4);
    stbi_image_free(data);
    return img;
}

nlohmann::json GeneratedOutput::loadJson(const std::string& path) {
    std::ifstream in(path);
    if (!in) return nlohmann::json();
    // With exceptions off, malformed text gives a discarded value instead of a throw.
    return nlohmann::json::parse(in, nullptr, false);
}

const nlohmann::json& GeneratedOutput::atlas() {
    static const nlohmann::json j = loadJson(root() + "/UI/Atlas.json");
    return j;
}

const nlohmann::json& GeneratedOutput::required() {
    static const nlohmann::json j = [] {
        try {
            // readWithParts reports errors by throwing; null lets the caller fail with its own
            // message.
            return RecipeFile::readWithParts(sourceRoot() + "/resources/recipes/required_assets.json");
        } catch (const std::exception&) {
            return nlohmann::json();
        }
    }();
    return j;
}
