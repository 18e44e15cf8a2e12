#pragma once

#include <map>
#include <memory>
#include <string>

namespace engine {

class GameObject;
class ModelAsset;
class Transform;

// Makes scene objects from glTF models: one object per node (names kept), a MeshRenderer
// on nodes with a static mesh and a SkinnedMeshRenderer on nodes with a skinned mesh, and
// an Animation player on the model's root holding every clip of the file.
class ModelLoader {
public:
    // glTF material name -> resource material ("Materials/<name>") used instead.
    using MaterialMap = std::map<std::string, std::string>;

    // The model "Models/Fencer" (<root>/Models/Fencer.gltf or .glb) under a new root object
    // named after it ("Fencer"); nullptr (logged) when it cannot be loaded.
    static GameObject* instantiate(const std::string& resourceName, Transform* parent = nullptr);
    // The model's nodes as children of an existing object, which gets the player.
    static bool instantiateInto(const std::string& resourceName, GameObject& root,
                                const MaterialMap& materials = {});
    static bool instantiateInto(const ModelAsset& model, GameObject& root, const MaterialMap& materials = {});

    // The parsed model, cached by the current Resources; nullptr (logged) when missing or broken.
    static std::shared_ptr<const ModelAsset> load(const std::string& resourceName);
};

} // namespace engine
