// The fencer's skeleton: a Biped-style bone table (root "Bip001") plus the weapon bones.
// Model space: metres, +Y up, the fencer faces +Z, its right side is -X. Every bone's rest
// rotation is the identity, so a bone's animated rotation is its whole local rotation.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>
#include <vector>

namespace assetgen {

struct Bone {
    std::string name;
    int parent = -1;        // index into the table, -1 for the root
    glm::vec3 offset{0.0f}; // rest translation in the parent's space
};

struct BoneTransform {
    glm::vec3 position{0.0f};
    glm::quat rotation{1, 0, 0, 0};
};

class Skeleton {
public:
    Skeleton();

    const std::vector<Bone>& bones() const { return bones_; }
    int index(const std::string& name) const; // throws std::out_of_range for unknown names
    glm::vec3 restPosition(int bone) const;   // model-space rest position

    // Model-space transforms from local rotations (one per bone) and the root translation.
    std::vector<BoneTransform> pose(const std::vector<glm::quat>& local,
                                    const glm::vec3& rootTranslation) const;

    // Lengths used by the limb solver.
    float thighLength() const;
    float calfLength() const;
    float upperArmLength() const;
    float forearmLength() const;

    // Hand-to-blade-base and blade-base-to-tip distances along the blade.
    static constexpr float kGripOffset = 0.08f;
    static constexpr float kBladeLength = 1.0f;
    static constexpr float kPoint1 = 0.98f; // "Point_1" distance from "Bone001"
    static constexpr float kPoint2 = 0.84f; // "Point_2" distance from "Bone001"

private:
    void add(const std::string& name, const std::string& parent, glm::vec3 offset);
    std::vector<Bone> bones_;
};

} // namespace assetgen
