#pragma once

#include "engine/core/Object.h"
#include "engine/render/PoseOffsets.h"
#include "fencing/ContactGeometry.h"

#include <glm/glm.hpp>

#include <array>
#include <memory>
#include <vector>

namespace engine {
class GameObject;
}

// Corrects how two fencers are drawn where they meet, after animation: the bodies are pushed
// apart along the piste until no part of one enters the other, a parrying blade turns about
// its grip to meet the attacking blade, and a blade that would pass into the other body (or
// into the floor) bends so that its tip rests on it. The corrections go into each rig's PoseOffsets, which
// only the drawing reads: bones, colliders and triggers keep the animated pose.
class ContactPoseSolver {
public:
    static constexpr float kTipLength = 0.32f; // from "Bone003" to the point, along its -Y

    // A fencer's skeleton, found by the model's bone names under its root.
    struct Rig {
        std::shared_ptr<engine::PoseOffsets> offsets = std::make_shared<engine::PoseOffsets>();
        // Body parts as capsules between two bones (or a bone and a point in its space).
        struct Part {
            engine::Ref<engine::GameObject> from, to;
            glm::vec3 toOffset{0.f}; // used when `to` is empty
            float radius = 0.f;
        };
        std::vector<Part> parts;
        engine::Ref<engine::GameObject> grip, mid, end; // "Bone001", "Bone002", "Bone003"
        bool parrying = false;

        // False when a bone the solver needs is missing (the rig is then left alone).
        bool bind(engine::GameObject& root);
        bool bound() const { return !parts.empty() && grip && mid && end; }
        // The body as drawn with the whole-rig shift `shift`.
        void capsules(const glm::vec3& shift, std::vector<ContactGeometry::Capsule>& out) const;
        // Grip, the two blade joints and the point, as drawn (offsets applied).
        std::array<glm::vec3, 4> blade() const;
    };

    // Computes both rigs' offsets afresh (either may be unbound: then nothing is done).
    static void solve(Rig& a, Rig& b);

    // How far apart along world x the two bodies must be drawn so that they do not overlap
    // (0 when they already do not); `towardB` is +1 when b stands at greater x than a.
    static float separation(const Rig& a, const Rig& b, float towardB);

private:
    static void meetBlade(Rig& defender, const Rig& attacker);
    static void bendAgainst(Rig& attacker, const Rig& target);
};
