#include "fencing/ContactPoseSolver.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>
#include <string>

namespace {

using Capsule = ContactGeometry::Capsule;

// The drawn body: torso, head and limbs (hands and blade excepted), in metres.
struct PartDef {
    const char* from;
    const char* to; // nullptr: `offset` in the space of `from`
    glm::vec3 offset;
    float radius;
};
constexpr PartDef kParts[] = {
    {"Bip001 Pelvis", "Bip001 Neck", {}, 0.14f}, // the jacket is deeper across than along the piste:
    {"Bip001 L UpperArm", "Bip001 R UpperArm", {}, 0.08f}, // the shoulders widen the chest
    {"Bip001 Head", nullptr, {0.f, 0.12f, 0.f}, 0.12f},
    {"Bip001 L Thigh", "Bip001 L Calf", {}, 0.09f},
    {"Bip001 R Thigh", "Bip001 R Calf", {}, 0.09f},
    {"Bip001 L Calf", "Bip001 L Foot", {}, 0.065f},
    {"Bip001 R Calf", "Bip001 R Foot", {}, 0.065f},
    {"Bip001 L Foot", "Bip001 L Toe0", {}, 0.05f},
    {"Bip001 R Foot", "Bip001 R Toe0", {}, 0.05f},
    {"Bip001 L UpperArm", "Bip001 L Forearm", {}, 0.06f},
    {"Bip001 R UpperArm", "Bip001 R Forearm", {}, 0.06f},
    {"Bip001 L Forearm", "Bip001 L Hand", {}, 0.05f},
    {"Bip001 R Forearm", "Bip001 R Hand", {}, 0.05f},
};

constexpr float kClearance = 0.005f;   // what is left between bodies and a resting point
constexpr float kMaxSeparation = 1.2f; // beyond this the animation itself is at fault
constexpr float kParryReach = 0.35f;   // blades closer than this are drawn turning to meet
constexpr float kParryFull = 0.12f;    // ... and meet fully from this close
constexpr float kBladeStep = 0.02f;    // sampling of the blade against a body
constexpr float kBowFrom = 0.85f;      // a blade meeting a body this far from the grip bows
constexpr float kWristStep = 5.f;      // degrees: how the wrist's turn is searched
constexpr float kWristLimit = 75.f;
constexpr float kFloor = 0.015f; // a lowered point rests on the piste, not in it

glm::vec3 pointOf(const engine::GameObject& g) {
    return g.transform().position();
}

glm::vec3 apply(const glm::mat4& m, const glm::vec3& p) {
    return glm::vec3(m * glm::vec4(p, 1.f));
}

// Puts `m` in front of the bone's correction so far.
void correct(engine::PoseOffsets& offsets, const engine::GameObject* bone, const glm::mat4& m) {
    glm::mat4& c = offsets.bones.try_emplace(bone, glm::mat4(1.f)).first->second;
    c = m * c;
}

} // namespace

bool ContactPoseSolver::Rig::bind(engine::GameObject& root) {
    parts.clear();
    auto find = [&](const char* name) { return root.findDescendant(name); };
    for (const PartDef& d : kParts) {
        engine::GameObject* from = find(d.from);
        engine::GameObject* to = d.to ? find(d.to) : nullptr;
        if (!from || (d.to && !to)) {
            parts.clear();
            return false;
        }
        Part p;
        p.from.reset(from);
        p.to.reset(to);
        p.toOffset = d.offset;
        p.radius = d.radius;
        parts.push_back(std::move(p));
    }
    grip.reset(find("Bone001"));
    mid.reset(find("Bone002"));
    end.reset(find("Bone003"));
    return bound();
}

void ContactPoseSolver::Rig::capsules(const glm::vec3& shift, std::vector<Capsule>& out) const {
    out.clear();
    for (const Part& p : parts) {
        const engine::GameObject* from = p.from.get();
        if (!from) continue;
        const glm::vec3 a = pointOf(*from);
        const glm::vec3 b =
            p.to ? pointOf(*p.to.get()) : apply(from->transform().localToWorldMatrix(), p.toOffset);
        out.push_back(Capsule{a + shift, b + shift, p.radius});
    }
}

std::array<glm::vec3, 4> ContactPoseSolver::Rig::blade() const {
    std::array<glm::vec3, 4> out{};
    const engine::GameObject* bones[3] = {grip.get(), mid.get(), end.get()};
    for (int i = 0; i < 3; ++i)
        out[static_cast<std::size_t>(i)] =
            apply(offsets->apply(bones[i], bones[i]->transform().localToWorldMatrix()), glm::vec3(0.f));
    out[3] = apply(offsets->apply(bones[2], bones[2]->transform().localToWorldMatrix()),
                   glm::vec3(0.f, -kTipLength, 0.f));
    return out;
}

float ContactPoseSolver::separation(const Rig& a, const Rig& b, float towardB) {
    std::vector<Capsule> ca, cb;
    float shift = 0.f;
    // Moving the bodies apart along x opens each contact by at least part of the move:
    // a few rounds settle it.
    for (int round = 0; round < 8; ++round) {
        a.capsules(glm::vec3(-towardB * shift * 0.5f, 0.f, 0.f), ca);
        b.capsules(glm::vec3(towardB * shift * 0.5f, 0.f, 0.f), cb);
        float worst = 0.f;
        for (const Capsule& x : ca)
            for (const Capsule& y : cb)
                worst = std::max(worst, ContactGeometry::overlap(x, y));
        if (worst <= 0.f) break;
        shift = std::min(shift + worst + kClearance, kMaxSeparation);
        if (shift >= kMaxSeparation) break;
    }
    return shift;
}

void ContactPoseSolver::meetBlade(Rig& defender, const Rig& attacker) {
    const auto d = defender.blade();
    const auto a = attacker.blade();
    glm::vec3 qd, qa;
    const float dist = ContactGeometry::closestBetweenSegments(d[0], d[3], a[0], a[3], qd, qa);
    if (dist >= kParryReach || glm::length(qd - d[0]) < 0.05f) return;
    const float w = 1.f - glm::smoothstep(kParryFull, kParryReach, dist);
    const glm::vec3 from = glm::normalize(qd - d[0]), to = glm::normalize(qa - d[0]);
    const glm::quat turn = glm::slerp(glm::quat(1.f, 0.f, 0.f, 0.f), glm::quat(from, to), w);
    const glm::mat4 m =
        glm::translate(glm::mat4(1.f), d[0]) * glm::mat4_cast(turn) * glm::translate(glm::mat4(1.f), -d[0]);
    for (const auto* bone : {defender.grip.get(), defender.mid.get(), defender.end.get()})
        correct(*defender.offsets, bone, m);
}

namespace {

// Where a blade (grip, two joints, point) first enters a body or the floor: the length along
// it, or -1 when it stays clear; `at` is the last point outside.
float entryAlong(const std::array<glm::vec3, 4>& blade, const std::vector<Capsule>& body, glm::vec3& at) {
    auto insideBody = [&](const glm::vec3& p) {
        return p.y < kFloor || std::any_of(body.begin(), body.end(),
                                           [&](const Capsule& c) { return ContactGeometry::inside(p, c); });
    };
    float along = 0.f;
    for (std::size_t seg = 0; seg < 3; ++seg) {
        const glm::vec3 s0 = blade[seg], s1 = blade[seg + 1];
        const float len = glm::length(s1 - s0);
        const int steps = std::max(1, static_cast<int>(std::ceil(len / kBladeStep)));
        glm::vec3 prev = s0;
        for (int i = 1; i <= steps; ++i) {
            const glm::vec3 p = glm::mix(s0, s1, static_cast<float>(i) / static_cast<float>(steps));
            if (insideBody(p)) {
                // Narrow the entry down between the last point outside and this one.
                glm::vec3 lo = prev, hi = p;
                for (int k = 0; k < 8; ++k) {
                    const glm::vec3 m = (lo + hi) * 0.5f;
                    (insideBody(m) ? hi : lo) = m;
                }
                at = lo;
                return along + glm::length(lo - s0);
            }
            prev = p;
        }
        along += len;
    }
    return -1.f;
}

} // namespace

void ContactPoseSolver::bendAgainst(Rig& attacker, const Rig& target) {
    std::vector<Capsule> body;
    target.capsules(glm::vec3(target.offsets->whole[3]), body);
    auto blade = attacker.blade();
    glm::vec3 entryPoint(0.f);
    float entry = entryAlong(blade, body, entryPoint);
    if (entry < 0.f) return;
    // A blade that would enter near the hand cannot bow that far: the wrist gives first,
    // turning the blade (up, down or aside, the least that does) until it meets the body
    // far enough along to bow, or not at all.
    if (entry < kBowFrom) {
        const glm::vec3 g = blade[0], dir = glm::normalize(blade[3] - blade[0]);
        glm::vec3 side = glm::cross(dir, glm::vec3(0.f, 1.f, 0.f));
        if (glm::length(side) < 1e-3f) side = glm::vec3(0.f, 0.f, 1.f);
        side = glm::normalize(side);
        // Aside first: seen from the stands a blade turned across the piste shows least.
        const glm::vec3 axes[] = {glm::vec3(0.f, 1.f, 0.f), glm::vec3(0.f, -1.f, 0.f), side, -side};
        glm::mat4 best(1.f);
        float bestEntry = entry;
        bool found = false;
        for (float deg = kWristStep; deg <= kWristLimit + 1e-3f && !found; deg += kWristStep)
            for (const glm::vec3& axis : axes) {
                const glm::mat4 m = glm::translate(glm::mat4(1.f), g) *
                                    glm::rotate(glm::mat4(1.f), glm::radians(deg), axis) *
                                    glm::translate(glm::mat4(1.f), -g);
                std::array<glm::vec3, 4> turned;
                for (std::size_t i = 0; i < 4; ++i)
                    turned[i] = apply(m, blade[i]);
                glm::vec3 at;
                const float e = entryAlong(turned, body, at);
                if (e < 0.f || e >= kBowFrom) {
                    best = m;
                    found = true;
                    break;
                }
                if (e > bestEntry) {
                    bestEntry = e;
                    best = m;
                }
            }
        for (const auto* bone : {attacker.grip.get(), attacker.mid.get(), attacker.end.get()})
            correct(*attacker.offsets, bone, best);
        blade = attacker.blade();
        entry = entryAlong(blade, body, entryPoint);
        if (entry < 0.f) return;
    }
    const float firstLen = glm::length(blade[1] - blade[0]);
    if (entry <= firstLen + kClearance) return; // in past the strong of the blade: nothing bends there
    // Two links from the first joint: (joint - knee) keeps its length, (knee - point) too,
    // and the point rests on the entry. The knee bows upwards, as a loaded blade does.
    const float b = glm::length(blade[2] - blade[1]), c = glm::length(blade[3] - blade[2]);
    const glm::vec3 toEntry = entryPoint - blade[1];
    float s = glm::length(toEntry);
    if (s < 1e-4f || b < 1e-4f || c < 1e-4f) return;
    const glm::vec3 u = toEntry / s;
    s = std::clamp(s, std::fabs(b - c) + 0.01f, b + c);
    glm::vec3 up = glm::vec3(0.f, 1.f, 0.f) - u * u.y;
    if (glm::length(up) < 1e-3f) up = glm::cross(u, glm::vec3(0.f, 0.f, 1.f));
    up = glm::normalize(up);
    const float x = (b * b - c * c + s * s) / (2.f * s);
    const float h = std::sqrt(std::max(b * b - x * x, 0.f));
    const glm::vec3 knee = blade[1] + u * x + up * h;
    const glm::vec3 point = blade[1] + u * s;
    const glm::mat4 bendMid = ContactGeometry::turnAbout(blade[1], blade[2] - blade[1], knee - blade[1]);
    const glm::vec3 endDir = glm::vec3(bendMid * glm::vec4(blade[3] - blade[2], 0.f));
    const glm::mat4 bendEnd = ContactGeometry::turnAbout(knee, endDir, point - knee) * bendMid;
    correct(*attacker.offsets, attacker.mid.get(), bendMid);
    correct(*attacker.offsets, attacker.end.get(), bendEnd);
}

void ContactPoseSolver::solve(Rig& a, Rig& b) {
    a.offsets->clear();
    b.offsets->clear();
    if (!a.bound() || !b.bound()) return;
    const glm::vec3 pa = pointOf(*a.parts.front().from.get()), pb = pointOf(*b.parts.front().from.get());
    const float towardB = pb.x >= pa.x ? 1.f : -1.f;
    const float shift = separation(a, b, towardB);
    a.offsets->whole = glm::translate(glm::mat4(1.f), glm::vec3(-towardB * shift * 0.5f, 0.f, 0.f));
    b.offsets->whole = glm::translate(glm::mat4(1.f), glm::vec3(towardB * shift * 0.5f, 0.f, 0.f));
    if (a.parrying && !b.parrying) meetBlade(a, b);
    if (b.parrying && !a.parrying) meetBlade(b, a);
    bendAgainst(a, b);
    bendAgainst(b, a);
}
