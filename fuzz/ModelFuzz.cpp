// Fuzz target: the glTF model reader (text .gltf or binary .glb by the first byte) and
// building the object tree of what it read.
#include "engine/animation/ModelAsset.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::filesystem::path dir = [] {
        engine::Log::setQuiet(true);
        std::string pattern = (std::filesystem::temp_directory_path() / "fencing-fuzz-model-XXXXXX").string();
        std::filesystem::path d(mkdtemp(pattern.data()));
        std::filesystem::create_directories(d / "Models");
        return d;
    }();
    if (size == 0) return 0;
    const bool binary = data[0] & 1;
    const auto file = dir / "Models" / (binary ? "Fuzz.glb" : "Fuzz.gltf");
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data) + 1, static_cast<std::streamsize>(size - 1));
    }
    engine::Resources resources(dir);
    auto model = engine::ModelAsset::loadFile(file, "Models/Fuzz", resources);
    (void)model;
    std::filesystem::remove(file);
    return 0;
}
