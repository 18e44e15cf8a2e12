// Writes the fencer as glTF 2.0: one JSON file and one binary buffer.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ClipDef.h"
#include "FencerMeshes.h"
#include "PoseSolver.h"
#include "Skeleton.h"

namespace assetgen {

struct ClipReport {
    std::string name;
    int unreachedFeetSamples = 0; // samples where an ankle target was out of the leg's reach
    float firstUnreached = -1;    // normalized time of the first such sample
    float reachAtWindow = 0;      // tip distance along the piste at the start of the scoring window
    float maxReach = 0;           // largest tip distance inside the window
};

class GltfWriter {
public:
    static constexpr float kSampleRate = 60.0f; // baked key frames per second

    GltfWriter(const Skeleton& skeleton, const FencerMeshes& meshes);
    // Bakes the clips and writes `<dir>/<stem>.gltf` and `<dir>/<stem>.bin`.
    std::vector<ClipReport> write(const std::filesystem::path& dir, const std::string& stem,
                                  const std::vector<ClipDef>& clips);

private:
    int addView(const void* data, std::size_t bytes, int target);
    int addAccessor(int view, int componentType, const char* type, std::size_t count,
                    const nlohmann::json& min = nullptr, const nlohmann::json& max = nullptr);
    int addFloats(const std::vector<float>& values, const char* type, int components, int target,
                  bool withBounds);
    int addMesh(const MeshDef& mesh);
    ClipReport addAnimation(const ClipDef& clip);

    const Skeleton& sk_;
    const FencerMeshes& meshes_;
    PoseSolver solver_;
    std::vector<unsigned char> bin_;
    nlohmann::json doc_;
};

} // namespace assetgen
