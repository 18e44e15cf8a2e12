#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace engine {

class ModelAsset;
class Resources;

// The binary form of a loaded model, made at build time beside the model file
// ("Models/Fencer.gltf" -> "Models/Fencer.gltf.cache") so that a start reads arrays
// instead of parsing the glTF text. It holds what the glTF reader produced (nodes,
// meshes, skins, material descriptions, clips) behind a magic, a format version and a
// digest of its own contents, and names every file it was made from with their sizes and
// digests: a cache that is damaged, truncated, of another version or older than its model
// is refused with the reason, never read in part.
class ModelCache {
public:
    static constexpr std::uint32_t kVersion = 1;

    // "<model file>.cache".
    static std::filesystem::path fileFor(const std::filesystem::path& model);

    // Writes the model's binary form; false (with the reason) when it cannot be written or
    // the model keeps images inside its file (those are decoded from the file itself).
    static bool write(const ModelAsset& model, const std::filesystem::path& cacheFile, std::string& error);

    // The model from its binary form, if the cache is whole, of this version and made from
    // `model` as it is now; nullptr with the reason otherwise. Materials are made through
    // resources as the glTF reader makes them.
    static std::shared_ptr<ModelAsset> read(const std::filesystem::path& cacheFile,
                                            const std::filesystem::path& model, const std::string& name,
                                            Resources& resources, std::string& refusal);
};

} // namespace engine
