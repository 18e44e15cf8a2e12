#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "fencing/ContactPoseSolver.h"

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include <algorithm>

namespace {

using Capsule = ContactGeometry::Capsule;

// A stick fencer with the model's bone names, standing at `x` and facing `dir` (+1 or -1)
// along the piste; the sword arm reaches forward at shoulder height, the blade level with it
// (or hanging down when `armForward` is false).
engine::GameObject* makeFencer(engine::World& w, const char* name, float x, float dir, bool armForward,
                               float bladeHeight = 1.40f, float armZ = 0.f, glm::vec3 bladeDir = {0, 0, 0}) {
    if (bladeDir == glm::vec3(0.f)) bladeDir = {dir, 0.f, 0.f};
    auto* root = w.createObject(name);
    auto bone = [&](const char* n, glm::vec3 p, engine::GameObject* parent = nullptr) {
        auto* g = w.createObject(n, parent ? &parent->transform() : &root->transform());
        g->transform().setPosition(p);
        return g;
    };
    bone("Bip001 Pelvis", {x, 0.95f, 0});
    bone("Bip001 Neck", {x, 1.50f, 0});
    bone("Bip001 Head", {x, 1.58f, 0});
    for (float side : {-1.f, 1.f}) {
        const std::string s = side < 0 ? "Bip001 R " : "Bip001 L ";
        const float z = 0.09f * side;
        bone((s + "Thigh").c_str(), {x, 0.90f, z});
        bone((s + "Calf").c_str(), {x, 0.48f, z});
        bone((s + "Foot").c_str(), {x, 0.07f, z});
        bone((s + "Toe0").c_str(), {x + dir * 0.13f, 0.03f, z});
    }
    bone("Bip001 L UpperArm", {x, 1.40f, 0.19f});
    bone("Bip001 L Forearm", {x, 1.11f, 0.19f});
    bone("Bip001 L Hand", {x, 0.85f, 0.19f});
    glm::vec3 hand;
    if (armForward) {
        bone("Bip001 R UpperArm", {x, bladeHeight, armZ});
        bone("Bip001 R Forearm", {x + dir * 0.29f, bladeHeight, armZ});
        hand = {x + dir * 0.55f, bladeHeight, armZ};
    } else {
        bone("Bip001 R UpperArm", {x, 1.40f, -0.19f});
        bone("Bip001 R Forearm", {x, 1.11f, -0.19f});
        hand = {x, 0.85f, -0.19f};
    }
    bone("Bip001 R Hand", hand);
    // The blade runs along the grip bone's -Y: turned to point along the piste.
    auto* grip =
        bone("Bone001", hand + glm::vec3(armForward ? dir * 0.08f : 0.f, armForward ? 0.f : -0.08f, 0.f));
    if (armForward) grip->transform().setRotation(glm::quat(glm::vec3(0, -1, 0), glm::normalize(bladeDir)));
    auto* mid = w.createObject("Bone002", &grip->transform());
    mid->transform().setLocalPosition({0, -0.34f, 0});
    auto* end = w.createObject("Bone003", &mid->transform());
    end->transform().setLocalPosition({0, -0.34f, 0});
    return root;
}

float worstOverlap(const ContactPoseSolver::Rig& a, const ContactPoseSolver::Rig& b) {
    std::vector<Capsule> ca, cb;
    a.capsules(glm::vec3(a.offsets->whole[3]), ca);
    b.capsules(glm::vec3(b.offsets->whole[3]), cb);
    float worst = 0.f;
    for (const auto& x : ca)
        for (const auto& y : cb)
            worst = std::max(worst, ContactGeometry::overlap(x, y));
    return worst;
}

std::vector<glm::vec3> bonePositions(engine::GameObject& root) {
    std::vector<glm::vec3> out;
    for (std::size_t i = 0; i < root.transform().childCount(); ++i)
        out.push_back(root.transform().child(i)->position());
    for (const char* n : {"Bone002", "Bone003"})
        out.push_back(root.findDescendant(n)->transform().position());
    return out;
}

} // namespace

TEST(ContactGeometry, ClosestPointsOfSegments) {
    struct Case {
        glm::vec3 p0, p1, q0, q1;
        float distance;
    } cases[] = {
        {{-1, 0, 0}, {1, 0, 0}, {0, -1, 1}, {0, 1, 1}, 1.f},      // crossing at a distance
        {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, 1.f},        // in line, end to end
        {{0, 0, 0}, {2, 0, 0}, {1, 0.5f, 0}, {3, 0.5f, 0}, 0.5f}, // parallel and overlapping
        {{0, 0, 0}, {0, 0, 0}, {1, -1, 0}, {1, 1, 0}, 1.f},       // a point and a segment
        {{0, 0, 0}, {1, 1, 0}, {1, 0, 0}, {0, 1, 0}, 0.f},        // touching
    };
    for (const auto& c : cases) {
        glm::vec3 p, q;
        EXPECT_NEAR(ContactGeometry::closestBetweenSegments(c.p0, c.p1, c.q0, c.q1, p, q), c.distance, 1e-5f);
        EXPECT_NEAR(glm::length(p - q), c.distance, 1e-5f);
        EXPECT_NEAR(glm::length(ContactGeometry::closestOnSegment(p, c.p0, c.p1) - p), 0.f, 1e-5f);
    }
}

// Whatever the two poses, the bodies as drawn do not overlap, and only the drawing moves:
// every bone (and with it every collider of the hit detection) stays where it was.
TEST(ContactPoseSolver, BodiesAreDrawnApartAndTheBonesStay) {
    // Opponent's place, and whether the bodies meet there (torso 0.14 thick each way).
    const std::pair<float, bool> cases[] = {{0.05f, true}, {0.25f, true}, {0.5f, false}, {3.f, false}};
    for (const auto& [enemyX, meet] : cases) {
        SCOPED_TRACE(enemyX);
        engine::World w;
        auto* p = makeFencer(w, "Player", 0.f, 1.f, false);
        auto* e = makeFencer(w, "Enemy", enemyX, -1.f, false);
        ContactPoseSolver::Rig a, b;
        ASSERT_TRUE(a.bind(*p));
        ASSERT_TRUE(b.bind(*e));
        const auto before = bonePositions(*p);
        const float needed = ContactPoseSolver::separation(a, b, 1.f);
        ContactPoseSolver::solve(a, b);
        EXPECT_LE(worstOverlap(a, b), 1e-3f);
        // Both give way by half, the player back along -x, the opponent along +x.
        EXPECT_NEAR(a.offsets->whole[3].x, -needed * 0.5f, 1e-6f);
        EXPECT_NEAR(b.offsets->whole[3].x, needed * 0.5f, 1e-6f);
        if (meet)
            EXPECT_GT(needed, 0.f);
        else
            EXPECT_EQ(needed, 0.f);
        const auto after = bonePositions(*p);
        for (std::size_t i = 0; i < before.size(); ++i)
            EXPECT_EQ(before[i], after[i]);
    }
}

// A blade aimed into the body (or the floor) never enters it: met near its point it bows until
// the point rests on it; met near the hand the wrist turns it first. Either way the blade keeps
// its length and its grip, and the bones stay as animated.
TEST(ContactPoseSolver, ABladeBendsAgainstTheBodyInsteadOfEnteringIt) {
    // Opponent's place (its torso's front is 0.14 short of it) and whether the blade bows there.
    const std::pair<float, bool> cases[] = {{1.70f, true}, {1.55f, false}, {1.20f, false}};
    for (const auto& [enemyX, bows] : cases) {
        SCOPED_TRACE(enemyX);
        engine::World w;
        auto* p = makeFencer(w, "Player", 0.f, 1.f, true);
        auto* e = makeFencer(w, "Enemy", enemyX, -1.f, false);
        ContactPoseSolver::Rig a, b;
        ASSERT_TRUE(a.bind(*p));
        ASSERT_TRUE(b.bind(*e));
        const auto straight = a.blade();
        std::vector<Capsule> body;
        b.capsules(glm::vec3(0.f), body);
        auto inBody = [&](const glm::vec3& x) {
            return std::any_of(body.begin(), body.end(),
                               [&](const Capsule& c) { return ContactGeometry::inside(x, c); });
        };
        bool enters = false;
        for (float t = 0.f; t <= 1.f; t += 0.05f)
            enters = enters || inBody(glm::mix(straight[2], straight[3], t));
        ASSERT_TRUE(enters) << "the fixture's blade must enter the body";
        const glm::vec3 tipBone = p->findDescendant("Bone003")->transform().position();

        ContactPoseSolver::solve(a, b);
        const auto bent = a.blade();
        ASSERT_EQ(b.offsets->whole, glm::mat4(1.f)) << "the bodies are apart; only the blade gives";
        for (std::size_t s = 0; s < 3; ++s)
            for (float t = 0.f; t <= 1.f; t += 0.05f)
                EXPECT_FALSE(inBody(glm::mix(bent[s], bent[s + 1], t))) << "segment " << s << " at " << t;
        EXPECT_EQ(bent[0], straight[0]);
        for (std::size_t s = 0; s < 3; ++s)
            EXPECT_NEAR(glm::length(bent[s + 1] - bent[s]), glm::length(straight[s + 1] - straight[s]),
                        1e-4f);
        if (bows) {
            // The point rests on the torso's front, not short of it, and the blade bows upwards.
            EXPECT_NEAR(bent[3].x, enemyX - 0.14f, 0.02f);
            EXPECT_GT(bent[2].y, straight[2].y);
            EXPECT_NEAR(glm::length(bent[1] - straight[1]), 0.f, 1e-5f) << "the wrist is left alone";
        }
        EXPECT_EQ(p->findDescendant("Bone003")->transform().position(), tipBone);
        // The opponent's blade hangs from its hand a metre long: it rests on the piste instead.
        const auto hanging = b.blade();
        for (std::size_t s = 0; s < 3; ++s)
            EXPECT_GE(std::min(hanging[s].y, hanging[s + 1].y), 0.01f);
    }
}

// At a parry the defending blade turns about its grip to meet the attacking one; a blade
// that does not parry does not.
TEST(ContactPoseSolver, AParryingBladeMeetsTheAttack) {
    for (bool parrying : {true, false}) {
        SCOPED_TRACE(parrying);
        engine::World w;
        auto* p = makeFencer(w, "Player", 0.f, 1.f, true);
        // The opponent's blade crosses 8 cm above the attack, turned across the piste.
        auto* e = makeFencer(w, "Enemy", 2.3f, -1.f, true, 1.48f, 0.3f, {-0.5f, 0.f, -0.3f});
        ContactPoseSolver::Rig a, b;
        ASSERT_TRUE(a.bind(*p));
        ASSERT_TRUE(b.bind(*e));
        b.parrying = parrying;
        glm::vec3 x, y;
        const auto da0 = a.blade(), db0 = b.blade();
        const float apart = ContactGeometry::closestBetweenSegments(da0[0], da0[3], db0[0], db0[3], x, y);
        ASSERT_GT(apart, 0.05f);
        ASSERT_LT(apart, 0.12f);
        ContactPoseSolver::solve(a, b);
        const auto da = a.blade(), db = b.blade();
        const float drawn = ContactGeometry::closestBetweenSegments(da[0], da[3], db[0], db[3], x, y);
        if (parrying) {
            EXPECT_LT(drawn, 0.005f);
            EXPECT_EQ(db[0], db0[0]) << "the blade turns about its grip";
        } else {
            EXPECT_NEAR(drawn, apart, 1e-5f);
        }
        EXPECT_EQ(da[3], da0[3]) << "the attacking blade is left as it is";
    }
}
