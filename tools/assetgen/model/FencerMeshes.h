// The fencer's look: materials and meshes built in the bind pose from the skeleton's rest
// positions. Body, jacket, mask, score lamp and the blade are skinned; the six weapon models
// (grip and guard) ride rigidly in the weapon hand, so they are plain meshes placed in the
// space of "Weapon_Parent".
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "MeshBuilder.h"
#include "Skeleton.h"

namespace assetgen {

struct MaterialDef {
    std::string name;
    glm::vec4 baseColor{1.0f};
    float metallic = 0.0f;
    float roughness = 0.8f;
    std::string textureUri;             // empty: no texture
    std::optional<glm::vec4> tintColor; // written as extras "_TintColor"
    bool blend = false;
};

struct MeshDef {
    std::string name; // also the name of the node that carries it
    std::vector<Primitive> primitives;
    bool skinned = true; // false: the vertices are in the carrying node's space, no joints
};

class FencerMeshes {
public:
    explicit FencerMeshes(const Skeleton& skeleton);

    const std::vector<MaterialDef>& materials() const { return materials_; }
    const MeshDef& body() const { return body_; }
    const MeshDef& cloth() const { return cloth_; }
    const MeshDef& mask() const { return mask_; }
    const MeshDef& lamp() const { return lamp_; }
    const MeshDef& blade() const { return blade_; } // shared by every weapon, bends with Bone002/003
    const std::vector<MeshDef>& weapons() const { return weapons_; } // "1".."5", then "11"

private:
    int material(const std::string& name) const;
    void buildBody();
    void buildGlove(Primitive& glove, char side);
    void buildCloth();
    void buildMask();
    void buildLamp();
    void buildWeapons();

    const Skeleton& sk_;
    std::vector<MaterialDef> materials_;
    MeshDef body_, cloth_, mask_, lamp_, blade_;
    std::vector<MeshDef> weapons_;
};

} // namespace assetgen
