// Build-time step: writes the binary form of each model given (ModelCache) beside its glTF
// file under the resources folder, read through the game's own model reader so that the
// cache holds exactly what the game would load from the glTF.
#include "engine/animation/ModelAsset.h"
#include "engine/animation/ModelCache.h"
#include "engine/resources/Resources.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s <resources folder> <model name> [<model name> ...]\n",
                     argc > 0 ? argv[0] : "fencing_modelcache");
        return 2;
    }
    engine::Resources resources(argv[1]);
    int status = 0;
    for (int i = 2; i < argc; ++i) {
        const std::string name = argv[i];
        const auto file = resources.resolve(name, {".gltf", ".glb"});
        if (!file) {
            std::fprintf(stderr, "fencing_modelcache: model '%s' not found under %s\n", name.c_str(),
                         argv[1]);
            status = 1;
            continue;
        }
        auto model = engine::ModelAsset::loadFile(*file, name, resources);
        if (!model) {
            std::fprintf(stderr, "fencing_modelcache: %s cannot be read (see above)\n",
                         file->string().c_str());
            status = 1;
            continue;
        }
        const auto cache = engine::ModelCache::fileFor(*file);
        std::string error;
        if (!engine::ModelCache::write(*model, cache, error) ||
            !engine::ModelCache::read(cache, *file, name, resources, error)) {
            std::fprintf(stderr, "fencing_modelcache: %s: %s\n", cache.string().c_str(), error.c_str());
            status = 1;
        }
    }
    return status;
}
