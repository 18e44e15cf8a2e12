#pragma once

#include "engine/animation/AnimationClip.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {

class Material;
class Mesh;
class Resources;
class Texture;

// A glTF 2.0 model read into engine terms: the node tree, meshes with their materials,
// skins and animation clips. Shared asset, cached by Resources under its name
// ("Models/Fencer" -> <root>/Models/Fencer.gltf or .glb); ModelLoader makes scene objects
// from it.
class ModelAsset {
public:
    struct Node {
        std::string name;
        int parent = -1;
        std::vector<int> children;
        glm::vec3 translation{0.f};
        glm::quat rotation{1.f, 0.f, 0.f, 0.f};
        glm::vec3 scale{1.f};
        int mesh = -1;
        int skin = -1;
        std::string path; // names from the model's root down to this node
    };
    struct MeshEntry {
        std::shared_ptr<Mesh> mesh;
        std::vector<int> materials; // per submesh, indices into materials (-1: default)
    };
    struct Skin {
        std::vector<int> joints;
        std::vector<glm::mat4> inverseBindMatrices;
        int skeleton = -1;
    };
    // A material as the file describes it, before it is made: a resource material of the
    // same name ("Materials/<name>") is used instead when there is one.
    struct MaterialSource {
        std::string name;
        glm::vec4 color{1.f};
        std::string imageUri;       // base colour image beside the model ("" for none)
        bool embeddedImage = false; // the image is stored inside the model file
        bool blend = false;
        bool doubleSided = false;
        std::vector<std::pair<std::string, glm::vec4>> colors; // named colours ("_TintColor")
    };

    std::string name;
    std::filesystem::path file;
    std::vector<Node> nodes;
    std::vector<int> roots;
    std::vector<MeshEntry> meshes;
    std::vector<Skin> skins;
    std::vector<std::shared_ptr<Material>> materials;
    std::vector<std::string> materialNames;
    std::vector<MaterialSource> materialSources;
    std::vector<std::shared_ptr<AnimationClip>> clips;
    // Every file the model was read from: the model file first, then its buffers.
    std::vector<std::filesystem::path> sourceFiles;

    // Reads a .gltf or .glb file. Images are loaded through resources by their URI relative
    // to the model (embedded images are decoded in place). Problems are logged with the
    // file; nullptr when the file cannot be used at all.
    static std::shared_ptr<ModelAsset> loadFile(const std::filesystem::path& file, const std::string& name,
                                                Resources& resources);
    // The model through its binary form made by the build (ModelCache, "<file>.cache")
    // when that is there and made from this very file; otherwise, or when the binary form
    // is refused (logged), through loadFile.
    static std::shared_ptr<ModelAsset> load(const std::filesystem::path& file, const std::string& name,
                                            Resources& resources);

    // Makes `materials` (and `materialNames`) from `materialSources`. Images are loaded
    // through resources; an embedded image is decoded by `embedded`, given its material's
    // index (nullptr: none). Problems are logged with `where`.
    using EmbeddedImage = std::shared_ptr<Texture> (*)(const void* context, std::size_t material);
    void makeMaterials(Resources& resources, const std::string& where, EmbeddedImage embedded = nullptr,
                       const void* context = nullptr);
};

} // namespace engine
