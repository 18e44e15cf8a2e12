#pragma once

#include "engine/animation/AnimationClip.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Material;
class Mesh;
class Resources;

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

    std::string name;
    std::filesystem::path file;
    std::vector<Node> nodes;
    std::vector<int> roots;
    std::vector<MeshEntry> meshes;
    std::vector<Skin> skins;
    std::vector<std::shared_ptr<Material>> materials;
    std::vector<std::string> materialNames;
    std::vector<std::shared_ptr<AnimationClip>> clips;

    // Reads a .gltf or .glb file. Images are loaded through resources by their URI relative
    // to the model (embedded images are decoded in place). Problems are logged with the
    // file; nullptr when the file cannot be used at all.
    static std::shared_ptr<ModelAsset> loadFile(const std::filesystem::path& file, const std::string& name,
                                                Resources& resources);
};

} // namespace engine
