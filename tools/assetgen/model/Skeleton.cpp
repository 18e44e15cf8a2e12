/*
 * Builds the fixed bone table and computes model-space transforms from it. Bones are appended
 * parent first, which lets a pose be worked out in one forward pass over the table. Lookups go by
 * name, and the limb lengths are read back from the offsets, so changing an offset in the
 * constructor also changes what the limb solver uses.
 */
#include "Skeleton.h"

#include <stdexcept>

namespace assetgen {

Skeleton::Skeleton() {
    // name, parent, rest offset (metres). Root sits at hip height; the pelvis turns under it.
    add("Bip001", "", {0, 0.95f, 0});
    // With a zero offset the pelvis turns in place and leaves the root where it is.
    add("Bip001 Pelvis", "Bip001", {0, 0, 0});
    add("Bip001 Spine", "Bip001 Pelvis", {0, 0.10f, 0});
    add("Bip001 Spine1", "Bip001 Spine", {0, 0.14f, 0});
    add("Bip001 Spine2", "Bip001 Spine1", {0, 0.14f, 0});
    add("Bip001 Neck", "Bip001 Spine2", {0, 0.17f, 0});
    add("Bip001 Head", "Bip001 Neck", {0, 0.08f, 0});
    for (const char side : {'L', 'R'}) {
        const float s = side == 'L' ? 1.0f : -1.0f; // left side is +X
        const std::string p = std::string("Bip001 ") + side + " ";
        add(p + "Clavicle", "Bip001 Spine2", {0.02f * s, 0.13f, 0});
        // Shoulders end up 0.02 + 0.17 = 0.19 m from the middle. Limb offsets run straight down
        // -Y, which the length getters rely on.
        add(p + "UpperArm", p + "Clavicle", {0.17f * s, 0, 0});
        add(p + "Forearm", p + "UpperArm", {0, -0.29f, 0});
        add(p + "Hand", p + "Forearm", {0, -0.26f, 0});
    }
    for (const char side : {'L', 'R'}) {
        const float s = side == 'L' ? 1.0f : -1.0f;
        const std::string p = std::string("Bip001 ") + side + " ";
        add(p + "Thigh", "Bip001 Pelvis", {0.09f * s, -0.05f, 0});
        add(p + "Calf", p + "Thigh", {0, -0.42f, 0});
        add(p + "Foot", p + "Calf", {0, -0.41f, 0});
        add(p + "Toe0", p + "Foot", {0, -0.04f, 0.13f});
    }
    // The weapon: three bones along the blade, from the grip in the right hand.
    add("Bone001", "Bip001 R Hand", {0, -kGripOffset, 0});
    // The joints sit 0.34 m and 0.68 m along the blade, leaving 0.32 m to the tip at kBladeLength.
    add("Bone002", "Bone001", {0, -0.34f, 0});
    add("Bone003", "Bone002", {0, -0.34f, 0});
}

void Skeleton::add(const std::string& name, const std::string& parent, glm::vec3 offset) {
    Bone b;
    b.name = name;
    // The parent is looked up among the bones added so far, so adding a child before its parent
    // throws.
    b.parent = parent.empty() ? -1 : index(parent);
    b.offset = offset;
    bones_.push_back(b);
}

int Skeleton::index(const std::string& name) const {
    for (std::size_t i = 0; i < bones_.size(); ++i) {
        if (bones_[i].name == name) return static_cast<int>(i);
    }
    throw std::out_of_range("unknown bone: " + name);
}

// Offsets can simply be summed because no bone is rotated at rest. For "Bip001 R Foot" the height
// is 0.95 - 0.05 - 0.42 - 0.41 = 0.07 m.
glm::vec3 Skeleton::restPosition(int bone) const {
    glm::vec3 p(0.0f);
    for (int i = bone; i >= 0; i = bones_[static_cast<std::size_t>(i)].parent)
        p += bones_[static_cast<std::size_t>(i)].offset;
    return p;
}

// `local` needs an entry for each bone, in table order. The root's own rest offset is not added
// here: `rootTranslation` replaces it.
std::vector<BoneTransform> Skeleton::pose(const std::vector<glm::quat>& local,
                                          const glm::vec3& rootTranslation) const {
    std::vector<BoneTransform> world(bones_.size());
    for (std::size_t i = 0; i < bones_.size(); ++i) {
        const Bone& b = bones_[i];
        if (b.parent < 0) {
            world[i].position = rootTranslation;
            world[i].rotation = local[i];
        } else {
            const BoneTransform& p = world[static_cast<std::size_t>(b.parent)];
            world[i].position = p.position + p.rotation * b.offset;
            // Renormalizing at each bone keeps rounding errors from growing down the chain.
            world[i].rotation = glm::normalize(p.rotation * local[i]);
        }
    }
    return world;
}

// A segment's length is the offset of the bone at its far end, negated because it points down: the
// calf's -0.42 gives a 0.42 m thigh. The right side speaks for both, as the left is built with the
// same values.
float Skeleton::thighLength() const {
    return -bones_[static_cast<std::size_t>(index("Bip001 R Calf"))].offset.y;
}
float Skeleton::calfLength() const {
    return -bones_[static_cast<std::size_t>(index("Bip001 R Foot"))].offset.y;
}
float Skeleton::upperArmLength() const {
    return -bones_[static_cast<std::size_t>(index("Bip001 R Forearm"))].offset.y;
}
float Skeleton::forearmLength() const {
    return -bones_[static_cast<std::size_t>(index("Bip001 R Hand"))].offset.y;
}

} // namespace assetgen
