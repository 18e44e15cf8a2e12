/*
 * Solves a pose in two stages. The torso, head and blade angles are written first and run through
 * the skeleton once, which fixes where the hips and shoulders are. Each leg and arm is then bent
 * from that joint to its target, and the resulting model-space rotations are turned back into
 * parent-relative ones. Bones that no step writes, such as the clavicles and toes, keep the
 * identity and simply follow their parents.
 */
#include "PoseSolver.h"

#include <string>

#include "MathUtil.h"

namespace assetgen {

// Needs `world` to be computed after the pelvis turn was set, because the hip position and the
// pelvis rotation are read from it. The side is "L" or "R" and becomes part of the bone names; an
// unknown name makes the lookup throw.
void PoseSolver::solveLeg(const FootPose& foot, const char* side, const std::vector<BoneTransform>& world,
                          SolvedPose& out) const {
    const std::string p = std::string("Bip001 ") + side + " ";
    const int thigh = skeleton_.index(p + "Thigh");
    const int calf = skeleton_.index(p + "Calf");
    const int footBone = skeleton_.index(p + "Foot");
    const int pelvis = skeleton_.bones()[static_cast<std::size_t>(thigh)].parent;

    // The foot's turn is set in model space, so the sole keeps its angle to the piste however the
    // leg above it bends.
    const glm::quat footWorld = eulerDegrees({foot.pitch, foot.yaw, 0});
    // Knees point over the toes, a little outwards.
    const glm::vec3 pole = footWorld * glm::vec3(0, 0.15f, 1);
    const glm::vec3 hip = world[static_cast<std::size_t>(thigh)].position;
    glm::vec3 ankle = foot.ankle;
    bool reached = true;
    const glm::vec3 knee =
        solveTwoBone(hip, ankle, skeleton_.thighLength(), skeleton_.calfLength(), pole, reached);
    // Accumulates over both legs, so one foot out of reach is enough to clear the flag.
    out.feetReached = out.feetReached && reached;

    const glm::quat thighWorld = boneRotation(knee - hip, pole);
    const glm::quat calfWorld = boneRotation(ankle - knee, pole);
    out.local[static_cast<std::size_t>(thigh)] =
        glm::normalize(glm::inverse(world[static_cast<std::size_t>(pelvis)].rotation) * thighWorld);
    // The parent here is the freshly solved thigh. The calf and thigh entries in `world` date from
    // before the leg was bent, so using them would put the shin at the wrong angle. The foot below
    // follows the same rule with the calf.
    out.local[static_cast<std::size_t>(calf)] = glm::normalize(glm::inverse(thighWorld) * calfWorld);
    out.local[static_cast<std::size_t>(footBone)] = glm::normalize(glm::inverse(calfWorld) * footWorld);
}

SolvedPose PoseSolver::solve(const Pose& pose) const {
    SolvedPose out;
    // Identity is the rest rotation, so limbs not solved yet hang straight during the torso pass.
    out.local.assign(skeleton_.bones().size(), glm::quat(1, 0, 0, 0));
    out.root = pose.pelvis;
    auto set = [&](const char* name, const glm::quat& q) {
        out.local[static_cast<std::size_t>(skeleton_.index(name))] = q;
    };

    set("Bip001 Pelvis", eulerDegrees(pose.pelvisTurn));
    // Each spine bone takes a third because the turns add up along the chain: a yaw of 30 degrees
    // becomes 10 + 10 + 10 at the chest. Neck and head share theirs in halves.
    const glm::quat spine = eulerDegrees(pose.spineTurn / 3.0f);
    set("Bip001 Spine", spine);
    set("Bip001 Spine1", spine);
    set("Bip001 Spine2", spine);
    const glm::quat head = eulerDegrees(pose.headTurn / 2.0f);
    set("Bip001 Neck", head);
    set("Bip001 Head", head);
    set("Bone002", eulerDegrees({pose.bend, 0, 0}));
    set("Bone003", eulerDegrees({pose.bend, 0, 0}));

    // Must come after the torso angles and before the limbs. The limb entries in this result are
    // still at rest, so just the hips, shoulders, chest and the limbs' parent bones are read from
    // it.
    const std::vector<BoneTransform> torso = skeleton_.pose(out.local, out.root);
    solveLeg(pose.front, "R", torso, out);
    solveLeg(pose.back, "L", torso, out);

    const float upper = skeleton_.upperArmLength();
    const float lower = skeleton_.forearmLength();

    // Weapon arm: the hand holds the blade along `bladeDir` with its tip on `tip`.
    {
        const int shoulder = skeleton_.index("Bip001 R UpperArm");
        const int forearm = skeleton_.index("Bip001 R Forearm");
        const int hand = skeleton_.index("Bip001 R Hand");
        const int clavicle = skeleton_.bones()[static_cast<std::size_t>(shoulder)].parent;
        const glm::vec3 dir = glm::normalize(pose.bladeDir);
        const glm::vec3 s = torso[static_cast<std::size_t>(shoulder)].position;
        const float handToTip = Skeleton::kGripOffset + Skeleton::kBladeLength;
        // The farthest tip with the arm almost straight: (0.29 + 0.26) * 0.999 + 0.08 + 1.0 =
        // 1.629 m from the shoulder along `dir`. The factor 0.999 keeps the hand just short of
        // full reach, so the elbow still has a definite side to bend to.
        const glm::vec3 fullTip = s + dir * ((upper + lower) * 0.999f + handToTip);
        const glm::vec3 tip = glm::mix(pose.tip, fullTip, pose.extend);
        // Steps back 1.08 m from the tip to the hand. This assumes a straight blade, so a nonzero
        // `bend` moves the drawn tip away from the target.
        glm::vec3 handPos = tip - dir * handToTip;
        const glm::vec3 elbowOut(-0.75f, -1.0f, -0.25f);
        bool reached = true;
        const glm::vec3 elbow = solveTwoBone(s, handPos, upper, lower, elbowOut, reached);
        const glm::quat upperWorld = boneRotation(elbow - s, -elbowOut);
        const glm::quat foreWorld = boneRotation(handPos - elbow, -elbowOut);
        // The hand points along the blade, whatever the forearm's direction; its second axis comes
        // from the forearm's own +Z, so its roll follows the arm.
        const glm::quat handWorld = boneRotation(dir, foreWorld * glm::vec3(0, 0, 1));
        out.local[static_cast<std::size_t>(shoulder)] =
            glm::normalize(glm::inverse(torso[static_cast<std::size_t>(clavicle)].rotation) * upperWorld);
        out.local[static_cast<std::size_t>(forearm)] = glm::normalize(glm::inverse(upperWorld) * foreWorld);
        out.local[static_cast<std::size_t>(hand)] = glm::normalize(glm::inverse(foreWorld) * handWorld);
    }
    // Rear arm: hand target given in chest space, elbow out to the side and down.
    {
        const int chest = skeleton_.index("Bip001 Spine2");
        const int shoulder = skeleton_.index("Bip001 L UpperArm");
        const int forearm = skeleton_.index("Bip001 L Forearm");
        const int clavicle = skeleton_.bones()[static_cast<std::size_t>(shoulder)].parent;
        const BoneTransform& c = torso[static_cast<std::size_t>(chest)];
        // The target turns and moves with the chest, so the rear arm keeps its attitude when the
        // torso leans. The left hand bone is not written and stays in line with the forearm.
        glm::vec3 handPos = c.position + c.rotation * pose.leftHand;
        const glm::vec3 elbowOut = c.rotation * glm::vec3(1.0f, -0.7f, -0.5f);
        const glm::vec3 s = torso[static_cast<std::size_t>(shoulder)].position;
        bool reached = true;
        const glm::vec3 elbow = solveTwoBone(s, handPos, upper, lower, elbowOut, reached);
        const glm::quat upperWorld = boneRotation(elbow - s, -elbowOut);
        const glm::quat foreWorld = boneRotation(handPos - elbow, -elbowOut);
        out.local[static_cast<std::size_t>(shoulder)] =
            glm::normalize(glm::inverse(torso[static_cast<std::size_t>(clavicle)].rotation) * upperWorld);
        out.local[static_cast<std::size_t>(forearm)] = glm::normalize(glm::inverse(upperWorld) * foreWorld);
    }
    return out;
}

} // namespace assetgen
