/*
 * Blends two poses channel by channel with an unclamped linear mix, each foot going through one
 * helper.
 */
#include "Pose.h"

namespace assetgen {

namespace {
FootPose mixFoot(const FootPose& a, const FootPose& b, float w) {
    FootPose f;
    f.ankle = glm::mix(a.ankle, b.ankle, w);
    // Angles blend as plain numbers, not the short way round: 350 and 10 at w = 0.5 give 180.
    f.yaw = glm::mix(a.yaw, b.yaw, w);
    f.pitch = glm::mix(a.pitch, b.pitch, w);
    return f;
}
} // namespace

Pose Pose::mix(const Pose& a, const Pose& b, float w) {
    Pose p;
    p.pelvis = glm::mix(a.pelvis, b.pelvis, w);
    p.pelvisTurn = glm::mix(a.pelvisTurn, b.pelvisTurn, w);
    p.spineTurn = glm::mix(a.spineTurn, b.spineTurn, w);
    p.headTurn = glm::mix(a.headTurn, b.headTurn, w);
    p.front = mixFoot(a.front, b.front, w);
    p.back = mixFoot(a.back, b.back, w);
    p.tip = glm::mix(a.tip, b.tip, w);
    // Unit inputs stop the longer vector dominating; the blend itself is not renormalized.
    p.bladeDir = glm::mix(glm::normalize(a.bladeDir), glm::normalize(b.bladeDir), w);
    p.extend = glm::mix(a.extend, b.extend, w);
    p.bend = glm::mix(a.bend, b.bend, w);
    p.leftHand = glm::mix(a.leftHand, b.leftHand, w);
    return p;
}

} // namespace assetgen
