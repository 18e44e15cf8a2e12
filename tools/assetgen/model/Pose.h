// One key pose of a fencer clip, described by targets rather than by bone angles:
// pelvis place and turn, torso and head turns, ankle targets, blade tip and direction.
#pragma once

#include <glm/glm.hpp>

namespace assetgen {

struct FootPose {
    glm::vec3 ankle{0.0f}; // ankle position; y = 0.07 puts the sole flat on the piste
    float yaw = 0;         // degrees, 0 = toes along +Z
    float pitch = 0;       // degrees, positive = toes down (heel up)
};

struct Pose {
    glm::vec3 pelvis{0, 0.83f, 0}; // "Bip001" position, model space
    glm::vec3 pelvisTurn{0.0f};    // Euler degrees (pitch, yaw, roll) of "Bip001 Pelvis"
    glm::vec3 spineTurn{0.0f};     // Euler degrees shared by the three spine bones
    glm::vec3 headTurn{0.0f};      // Euler degrees shared by neck and head
    FootPose front;                // right (leading) foot
    FootPose back;                 // left (rear) foot
    glm::vec3 tip{0.0f};           // blade tip target, model space
    glm::vec3 bladeDir{0, 0, 1};   // blade direction (normalized when used)
    float extend = 0;              // 0: tip on `tip`; 1: arm straight, tip as far along `bladeDir` as it goes
    float bend = 0;                // degrees of bend at each of "Bone002" and "Bone003"
    glm::vec3 leftHand{0.0f};      // rear hand target in chest ("Bip001 Spine2") space

    static Pose mix(const Pose& a, const Pose& b, float w);
};

} // namespace assetgen
