/*
 * Builds scene objects from a shared glTF model. The entry points that take a name fetch the model
 * through load and pass it to the overload taking a ModelAsset, which does the building. That
 * overload picks the materials, creates the object tree, attaches renderers and then adds the
 * clips. Renderers wait for the whole tree because a skin may name joints anywhere in it. The
 * model is only read, so one copy serves many instances.
 */
#include "engine/animation/ModelLoader.h"

#include "engine/animation/Animation.h"
#include "engine/animation/ModelAsset.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/resources/Resources.h"

namespace engine {

std::shared_ptr<const ModelAsset> ModelLoader::load(const std::string& resourceName) {
    if (!Resources::hasCurrent()) {
        Log::error("model '" + resourceName + "': no resources are loaded");
        return nullptr;
    }
    Resources& res = Resources::current();
    Resources* resPtr = &res;
    // Registering on each call covers a current Resources other than the last one used. The loader
    // holds a plain pointer to that Resources, so it must not run after the object is gone.
    res.registerLoader<ModelAsset>({".gltf", ".glb"},
                                   [resPtr](const std::filesystem::path& file, const std::string& name) {
                                       return ModelAsset::load(file, name, *resPtr);
                                   });
    if (!res.resolve(resourceName, {".gltf", ".glb"})) {
        Log::error("model '" + resourceName + "' not found (looked for " +
                   (res.root() / resourceName).string() + ".gltf and .glb)");
        return nullptr;
    }
    auto model = res.load<ModelAsset>(resourceName);
    // Parsed once per run, not again at every scene switch.
    if (model) res.keep<ModelAsset>(resourceName);
    return model;
}

GameObject* ModelLoader::instantiate(const std::string& resourceName, Transform* parent) {
    auto model = load(resourceName);
    World* world = World::current();
    if (!model || !world) return nullptr;
    auto slash = resourceName.find_last_of('/');
    // Every early return lies above this line, so the batch is always closed. instantiateInto
    // opens its own batch inside this one.
    world->beginBatch();
    GameObject* root = world->createObject(
        slash == std::string::npos ? resourceName : resourceName.substr(slash + 1), parent);
    instantiateInto(*model, *root);
    world->endBatch();
    return root;
}

bool ModelLoader::instantiateInto(const std::string& resourceName, GameObject& root,
                                  const MaterialMap& materials) {
    auto model = load(resourceName);
    if (!model) return false;
    return instantiateInto(*model, root, materials);
}

bool ModelLoader::instantiateInto(const ModelAsset& model, GameObject& root, const MaterialMap& materialMap) {
    World& world = root.world();
    world.beginBatch();

    // Materials of this instance: the model's, or the resource materials mapped onto them.
    std::vector<std::shared_ptr<Material>> materials = model.materials;
    // A mapped material that fails to load is logged and the model's own stays. The vector is a
    // copy, so replacing entries leaves the shared model alone.
    for (std::size_t i = 0; i < materials.size() && i < model.materialNames.size(); ++i) {
        auto it = materialMap.find(model.materialNames[i]);
        if (it == materialMap.end()) continue;
        // The prefix is optional in the map: "Steel" and "Materials/Steel" both load
        // "Materials/Steel".
        std::string name = it->second.rfind("Materials/", 0) == 0 ? it->second : "Materials/" + it->second;
        if (auto m = Resources::current().load<Material>(name))
            materials[i] = m;
        else
            Log::error("model '" + model.name + "': material '" + name + "' for '" + model.materialNames[i] +
                       "' cannot be loaded");
    }

    // Indexed by node number; an entry stays null when no root reaches that node.
    std::vector<GameObject*> objects(model.nodes.size(), nullptr);
    std::vector<std::pair<int, Transform*>> stack;
    // Reverse pushes make the stack pop in list order: roots {0, 3} go on as 3, 0, so node 0 and
    // its subtree are created before node 3.
    for (auto it = model.roots.rbegin(); it != model.roots.rend(); ++it)
        stack.emplace_back(*it, &root.transform());
    while (!stack.empty()) {
        auto [index, parent] = stack.back();
        stack.pop_back();
        const ModelAsset::Node& node = model.nodes[static_cast<std::size_t>(index)];
        // A node reached twice keeps its first object and parent, which also ends the walk if
        // child lists form a loop.
        if (objects[static_cast<std::size_t>(index)]) continue;
        GameObject* obj = world.createObject(node.name, parent);
        obj->transform().setLocalPosition(node.translation);
        obj->transform().setLocalRotation(node.rotation);
        obj->transform().setLocalScale(node.scale);
        obj->setLayer(root.layer());
        objects[static_cast<std::size_t>(index)] = obj;
        for (auto c = node.children.rbegin(); c != node.children.rend(); ++c)
            stack.emplace_back(*c, &obj->transform());
    }

    for (std::size_t i = 0; i < model.nodes.size(); ++i) {
        const ModelAsset::Node& node = model.nodes[i];
        GameObject* obj = objects[i];
        if (!obj || node.mesh < 0) continue;
        const ModelAsset::MeshEntry& entry = model.meshes[static_cast<std::size_t>(node.mesh)];
        Renderer* renderer = nullptr;
        // A node with a skin whose mesh is not skinned falls through to a plain MeshRenderer.
        if (node.skin >= 0 && entry.mesh->isSkinned()) {
            auto* smr = obj->addComponent<SkinnedMeshRenderer>();
            const ModelAsset::Skin& skin = model.skins[static_cast<std::size_t>(node.skin)];
            // A joint without an object still takes a slot, because glTF pairs joints and inverse
            // bind matrices by position.
            for (int j : skin.joints)
                smr->bones.emplace_back(j >= 0 ? objects[static_cast<std::size_t>(j)] : nullptr);
            smr->inverseBindMatrices = skin.inverseBindMatrices;
            smr->rootBone.reset(skin.skeleton >= 0 && objects[static_cast<std::size_t>(skin.skeleton)]
                                    ? objects[static_cast<std::size_t>(skin.skeleton)]
                                    : &root);
            renderer = smr;
        } else {
            renderer = obj->addComponent<MeshRenderer>();
        }
        renderer->mesh = entry.mesh;
        // An index that is negative or past the end adds the default material, so later materials
        // keep their positions.
        for (int m : entry.materials)
            renderer->materials.push_back(m >= 0 && static_cast<std::size_t>(m) < materials.size()
                                              ? materials[static_cast<std::size_t>(m)]
                                              : Material::defaultMaterial());
    }

    if (!model.clips.empty()) {
        Animation* player = root.getComponent<Animation>();
        if (!player) player = root.addComponent<Animation>();
        for (const auto& clip : model.clips)
            player->addClip(clip);
    }
    world.endBatch();
    return true;
}

} // namespace engine
