// Turns a target pose into bone rotations: torso by angles, legs and arms by a
// two-segment limb solver, blade bones by the bend angle.
#pragma once

#include <vector>

#include "Pose.h"
#include "Skeleton.h"

namespace assetgen {

struct SolvedPose {
    std::vector<glm::quat> local; // one rotation per bone of the skeleton
    glm::vec3 root{0.0f};         // "Bip001" translation
    bool feetReached = true;      // both ankles were within reach of the legs
};

class PoseSolver {
public:
    explicit PoseSolver(const Skeleton& skeleton) : skeleton_(skeleton) {}
    SolvedPose solve(const Pose& pose) const;

private:
    void solveLeg(const FootPose& foot, const char* side, const std::vector<BoneTransform>& world,
                  SolvedPose& out) const;
    const Skeleton& skeleton_;
};

} // namespace assetgen
