// Build-time generator of the fencer model: writes Models/Fencer.gltf (+ .bin) and the
// speed curves Prefabs/AnimationCurve.json under the resources directory given.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>

#include <nlohmann/json.hpp>

#include "ClipLibrary.h"
#include "CurveSet.h"
#include "FencerMeshes.h"
#include "GltfWriter.h"
#include "Skeleton.h"

namespace {

// Writes the curves as one prefab object with a single component, which holds one entry per curve
// name. Ordered JSON keeps the keys in the order they are assigned here, so the output layout
// stays stable between runs.
void writeCurves(const std::filesystem::path& file, const assetgen::CurveSet& curves) {
    nlohmann::ordered_json component;
    component["type"] = "AnimationCurvesManager";
    for (const std::string& name : assetgen::CurveSet::names())
        component[name] = curves.get(name).toJson();
    nlohmann::ordered_json templ;
    templ["name"] = "AnimationCurve";
    templ["tag"] = "Untagged";
    templ["layer"] = 0;
    templ["active"] = true;
    templ["position"] = {0, 0, 0};
    templ["rotation"] = {0, 0, 0};
    templ["scale"] = {1, 1, 1};
    // The explicit array() makes this a list even though it has one element.
    templ["components"] = nlohmann::ordered_json::array({component});
    templ["children"] = nlohmann::ordered_json::array();
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file);
    out << templ.dump(1) << '\n';
    // Also catches a failed open, since writing to an unopened stream leaves it in a failed state.
    // The exception ends up in main's handler.
    if (!out) throw std::runtime_error("cannot write " + file.string());
}

} // namespace

// Exit status is 2 for wrong usage and 1 for an exception or a clip whose feet miss their targets,
// so a build step can stop on either.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <resources output directory>\n",
                     argc > 0 ? argv[0] : "assetgen_model");
        return 2;
    }
    try {
        const std::filesystem::path out = argv[1];
        // The order follows the dependencies: clips are built from the curves, meshes from the
        // skeleton, and the writer from skeleton and meshes.
        const assetgen::Skeleton skeleton;
        const assetgen::CurveSet curves;
        const assetgen::ClipLibrary clips(curves);
        const assetgen::FencerMeshes meshes(skeleton);
        assetgen::GltfWriter writer(skeleton, meshes);
        const auto reports = writer.write(out / "Models", "Fencer", clips.clips());
        writeCurves(out / "Prefabs" / "AnimationCurve.json", curves);

        // The reports are checked after both outputs are written, so a failing run still leaves
        // its files behind. The loop goes on after a bad clip so that one run lists them all.
        bool ok = true;
        for (const auto& r : reports) {
            if (r.unreachedFeetSamples > 0) {
                std::fprintf(stderr,
                             "assetgen_model: clip %s: %d samples with a foot out of reach, from t = %.3f\n",
                             r.name.c_str(), r.unreachedFeetSamples, static_cast<double>(r.firstUnreached));
                ok = false;
            }
            // A negative value skips the reach line for that clip.
            if (r.reachAtWindow >= 0) {
                std::printf("assetgen_model: %-18s tip reach %.3f m at the scoring window, %.3f m at most\n",
                            r.name.c_str(), static_cast<double>(r.reachAtWindow),
                            static_cast<double>(r.maxReach));
            }
        }
        if (!ok) return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "assetgen_model: %s\n", e.what());
        return 1;
    }
    return 0;
}
