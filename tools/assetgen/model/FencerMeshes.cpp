#include "FencerMeshes.h"

#include <stdexcept>

namespace assetgen {

namespace {
using Weights = std::vector<std::pair<int, float>>;
constexpr glm::vec3 kUp(0, 1, 0);
constexpr glm::vec3 kForward(0, 0, 1);

struct WeaponLook {
    std::string name;
    std::string guardMaterial;
    glm::vec4 guardColor;
    float guardSide;  // guard half-width
    float guardDepth; // guard half-height (oval guards differ)
    float cup;        // depth of the bell along the blade; 0 for a flat disc
};
} // namespace

FencerMeshes::FencerMeshes(const Skeleton& skeleton) : sk_(skeleton) {
    MaterialDef cloth{"Cloth", {1, 1, 1, 1}, 0, 0.85f, "../Texture/Cloth_1.png", std::nullopt, false};
    MaterialDef mask{"Mask", {1, 1, 1, 1}, 0.2f, 0.6f, "../Texture/Mask_1.png", std::nullopt, false};
    materials_ = {cloth,
                  mask,
                  {"Breeches", {0.95f, 0.95f, 0.93f, 1}, 0, 0.85f, "", std::nullopt, false},
                  {"Socks", {0.97f, 0.97f, 0.97f, 1}, 0, 0.9f, "", std::nullopt, false},
                  {"Shoes", {0.16f, 0.16f, 0.19f, 1}, 0, 0.6f, "", std::nullopt, false},
                  {"Glove", {0.92f, 0.91f, 0.88f, 1}, 0, 0.7f, "", std::nullopt, false},
                  {"Skin", {0.86f, 0.68f, 0.56f, 1}, 0, 0.7f, "", std::nullopt, false},
                  {"ScoreLamp", {1, 1, 1, 1}, 0, 0.3f, "", glm::vec4(1, 1, 1, 0), true},
                  {"Blade", {0.80f, 0.82f, 0.86f, 1}, 0.9f, 0.3f, "", std::nullopt, false},
                  {"Grip", {0.10f, 0.10f, 0.11f, 1}, 0, 0.8f, "", std::nullopt, false}};
    buildBody();
    buildCloth();
    buildMask();
    buildLamp();
    buildWeapons();
}

int FencerMeshes::material(const std::string& name) const {
    for (std::size_t i = 0; i < materials_.size(); ++i) {
        if (materials_[i].name == name) return static_cast<int>(i);
    }
    throw std::out_of_range("unknown material: " + name);
}

void FencerMeshes::buildBody() {
    body_.name = "Body";
    auto b = [&](const char* n) { return sk_.index(n); };
    Primitive breeches{material("Breeches"), {}, {}};
    Primitive socks{material("Socks"), {}, {}};
    Primitive shoes{material("Shoes"), {}, {}};
    Primitive glove{material("Glove"), {}, {}};
    const int pelvis = b("Bip001 Pelvis");
    MeshBuilder::tube(breeches,
                      {{{0, 1.00f, 0}, 0.150f, 0.105f, {{pelvis, 1}}},
                       {{0, 0.93f, 0}, 0.162f, 0.115f, {{pelvis, 1}}},
                       {{0, 0.86f, 0}, 0.160f, 0.112f, {{pelvis, 1}}},
                       {{0, 0.80f, 0}, 0.146f, 0.102f, {{pelvis, 1}}}},
                      24, kForward, {}, false, true);
    for (const char side : {'L', 'R'}) {
        const float x = side == 'L' ? 0.09f : -0.09f;
        const std::string p = std::string("Bip001 ") + side + " ";
        const int thigh = sk_.index(p + "Thigh"), calf = sk_.index(p + "Calf"), foot = sk_.index(p + "Foot"),
                  toe = sk_.index(p + "Toe0");
        // Knee-length breeches: the weights fade from thigh to calf over the knee so it bends
        // round instead of folding.
        MeshBuilder::tube(breeches,
                          {{{x, 0.95f, 0.004f}, 0.076f, 0.086f, {{thigh, 0.4f}, {pelvis, 0.6f}}},
                           {{x, 0.87f, 0.005f}, 0.080f, 0.088f, {{thigh, 0.85f}, {pelvis, 0.15f}}},
                           {{x, 0.76f, 0.006f}, 0.080f, 0.083f, {{thigh, 1}}},
                           {{x, 0.62f, 0.008f}, 0.066f, 0.068f, {{thigh, 1}}},
                           {{x, 0.54f, 0.011f}, 0.060f, 0.063f, {{thigh, 0.85f}, {calf, 0.15f}}},
                           {{x, 0.48f, 0.012f}, 0.058f, 0.061f, {{thigh, 0.5f}, {calf, 0.5f}}},
                           {{x, 0.42f, 0.004f}, 0.055f, 0.057f, {{thigh, 0.15f}, {calf, 0.85f}}},
                           {{x, 0.385f, 0.0f}, 0.054f, 0.056f, {{calf, 1}}}},
                          16, kForward, {}, false, true);
        MeshBuilder::tube(socks,
                          {{{x, 0.43f, 0.0f}, 0.049f, 0.051f, {{calf, 1}}},
                           {{x, 0.32f, -0.010f}, 0.050f, 0.055f, {{calf, 1}}},
                           {{x, 0.21f, -0.004f}, 0.038f, 0.040f, {{calf, 1}}},
                           {{x, 0.14f, 0.0f}, 0.033f, 0.035f, {{calf, 0.85f}, {foot, 0.15f}}},
                           {{x, 0.08f, 0.0f}, 0.034f, 0.036f, {{calf, 0.4f}, {foot, 0.6f}}}},
                          14, kForward, {}, false, false);
        MeshBuilder::tube(shoes,
                          {{{x, 0.050f, -0.060f}, 0.038f, 0.040f, {{foot, 1}}},
                           {{x, 0.056f, -0.01f}, 0.045f, 0.050f, {{foot, 1}}},
                           {{x, 0.046f, 0.09f}, 0.046f, 0.040f, {{foot, 0.6f}, {toe, 0.4f}}},
                           {{x, 0.036f, 0.160f}, 0.040f, 0.030f, {{toe, 1}}},
                           {{x, 0.032f, 0.185f}, 0.032f, 0.025f, {{toe, 1}}}},
                          14, kUp, {}, true, true);
        buildGlove(glove, side);
    }
    body_.primitives = {breeches, socks, shoes, glove};
}

void FencerMeshes::buildGlove(Primitive& glove, char side) {
    const std::string p = std::string("Bip001 ") + side + " ";
    const int fore = sk_.index(p + "Forearm"), hand = sk_.index(p + "Hand");
    const float x = side == 'L' ? 0.19f : -0.19f;
    const float in = side == 'L' ? -1.0f : 1.0f; // towards the body
    if (side == 'R') {
        // Weapon hand: a gauntlet whose flared cuff covers the sleeve, and a fist closed round
        // the grip (which runs up through it from the guard), thumb along the front.
        MeshBuilder::tube(glove,
                          {{{x, 1.03f, 0}, 0.046f, 0.046f, {{fore, 1}}},
                           {{x, 0.99f, 0}, 0.060f, 0.062f, {{fore, 0.85f}, {hand, 0.15f}}},
                           {{x, 0.950f, 0}, 0.064f, 0.066f, {{fore, 0.5f}, {hand, 0.5f}}},
                           {{x, 0.925f, 0}, 0.040f, 0.045f, {{fore, 0.2f}, {hand, 0.8f}}},
                           {{x, 0.895f, 0.004f}, 0.037f, 0.049f, {{hand, 1}}},
                           {{x, 0.855f, 0.006f}, 0.039f, 0.052f, {{hand, 1}}},
                           {{x, 0.815f, 0.004f}, 0.034f, 0.046f, {{hand, 1}}}},
                          14, kForward, {}, false, true, 0.015f);
        MeshBuilder::tube(glove,
                          {{{x + 0.012f * in, 0.905f, 0.030f}, 0.015f, 0.016f, {{hand, 1}}},
                           {{x + 0.008f * in, 0.880f, 0.046f}, 0.014f, 0.014f, {{hand, 1}}},
                           {{x + 0.006f * in, 0.855f, 0.052f}, 0.012f, 0.012f, {{hand, 1}}}},
                          10, glm::vec3(-in, 0, 0), {}, false, true, 0.012f);
    } else {
        // Rear hand: a short-cuffed glove, the flat of the hand towards the thigh, fingers
        // together and the thumb to the front.
        MeshBuilder::tube(glove,
                          {{{x, 1.00f, 0}, 0.044f, 0.044f, {{fore, 1}}},
                           {{x, 0.960f, 0}, 0.050f, 0.052f, {{fore, 0.75f}, {hand, 0.25f}}},
                           {{x, 0.930f, 0}, 0.034f, 0.040f, {{fore, 0.3f}, {hand, 0.7f}}},
                           {{x, 0.890f, 0.004f}, 0.024f, 0.046f, {{hand, 1}}},
                           {{x, 0.845f, 0.006f}, 0.022f, 0.046f, {{hand, 1}}},
                           {{x, 0.800f, 0.004f}, 0.018f, 0.040f, {{hand, 1}}}},
                          14, kForward, {}, false, true, 0.015f);
        MeshBuilder::tube(glove,
                          {{{x + 0.004f * in, 0.905f, 0.030f}, 0.013f, 0.014f, {{hand, 1}}},
                           {{x + 0.008f * in, 0.870f, 0.050f}, 0.012f, 0.012f, {{hand, 1}}},
                           {{x + 0.010f * in, 0.845f, 0.056f}, 0.011f, 0.011f, {{hand, 1}}}},
                          10, glm::vec3(-in, 0, 0), {}, false, true, 0.012f);
    }
}

void FencerMeshes::buildCloth() {
    cloth_.name = "Cloth";
    auto b = [&](const char* n) { return sk_.index(n); };
    const int pelvis = b("Bip001 Pelvis"), spine = b("Bip001 Spine"), spine1 = b("Bip001 Spine1"),
              spine2 = b("Bip001 Spine2"), neck = b("Bip001 Neck");
    Primitive jacket{material("Cloth"), {}, {}};
    // Suit texture layout: u wraps around the body with the back seam at both edges (front at
    // u = 0.5), v runs from the collar (0, top of the image) to the hem (1). Each sleeve wraps
    // the same texture, v from the shoulder down to the cuff, so the suit's stripes run down it.
    // The body narrows into the shoulders so that its edges stay inside the round top of the
    // sleeves whichever way the arms swing: no corner of the jacket sticks out past them.
    MeshBuilder::tube(jacket,
                      {{{0, 0.84f, 0.005f}, 0.188f, 0.134f, {{pelvis, 1}}},
                       {{0, 0.93f, 0.005f}, 0.182f, 0.130f, {{pelvis, 0.7f}, {spine, 0.3f}}},
                       {{0, 1.05f, 0.008f}, 0.156f, 0.112f, {{spine, 1}}},
                       {{0, 1.19f, 0.012f}, 0.168f, 0.118f, {{spine1, 1}}},
                       {{0, 1.31f, 0.012f}, 0.182f, 0.122f, {{spine2, 0.8f}, {spine1, 0.2f}}},
                       {{0, 1.40f, 0.006f}, 0.174f, 0.114f, {{spine2, 1}}},
                       {{0, 1.46f, 0.0f}, 0.140f, 0.095f, {{spine2, 1}}},
                       {{0, 1.50f, 0.003f}, 0.090f, 0.076f, {{spine2, 0.8f}, {neck, 0.2f}}},
                       {{0, 1.53f, 0.005f}, 0.068f, 0.064f, {{spine2, 0.5f}, {neck, 0.5f}}},
                       {{0, 1.57f, 0.005f}, 0.064f, 0.060f, {{neck, 1}}}},
                      24, kForward, {{0, 1}, {1, 0}}, false, true);
    for (const char side : {'L', 'R'}) {
        const float x = side == 'L' ? 0.19f : -0.19f;
        const std::string p = std::string("Bip001 ") + side + " ";
        const int upper = sk_.index(p + "UpperArm"), fore = sk_.index(p + "Forearm"),
                  hand = sk_.index(p + "Hand");
        const UvRect rect{{0, 0.12f}, {1, 0.88f}};
        // The sleeve starts in a ball round the shoulder joint, rigid with the upper arm.
        MeshBuilder::tube(jacket,
                          {{{x, 1.46f, 0}, 0.070f, 0.070f, {{upper, 1}}},
                           {{x, 1.38f, 0}, 0.062f, 0.062f, {{upper, 1}}},
                           {{x, 1.26f, 0}, 0.054f, 0.054f, {{upper, 1}}},
                           {{x, 1.205f, 0}, 0.051f, 0.051f, {{upper, 0.8f}, {fore, 0.2f}}},
                           {{x, 1.17f, 0}, 0.049f, 0.049f, {{upper, 0.5f}, {fore, 0.5f}}},
                           {{x, 1.135f, 0}, 0.048f, 0.048f, {{upper, 0.2f}, {fore, 0.8f}}},
                           {{x, 1.08f, 0}, 0.046f, 0.046f, {{fore, 1}}},
                           {{x, 0.975f, 0}, 0.042f, 0.042f, {{fore, 0.85f}, {hand, 0.15f}}}},
                          16, kForward, rect, true, false);
    }
    cloth_.primitives = {jacket};
}

void FencerMeshes::buildMask() {
    mask_.name = "Mask";
    const int neck = sk_.index("Bip001 Neck"), head = sk_.index("Bip001 Head"),
              spine2 = sk_.index("Bip001 Spine2");
    Primitive m{material("Mask"), {}, {}};
    // Mask texture layout: u wraps the head with the face grille in the middle (u = 0.5, the
    // back seam at both edges); v runs from the crown (0, top of the image) over the grille
    // down to the chin (0.78), and the bib below it takes the band 0.78 to 0.98.
    // The shell: deep from front to back, the grille bulging ahead of the face, a dome crown.
    MeshBuilder::tube(m,
                      {{{0, 1.500f, 0.036f}, 0.094f, 0.108f, {{spine2, 0.3f}, {neck, 0.7f}}},
                       {{0, 1.545f, 0.036f}, 0.104f, 0.126f, {{neck, 0.3f}, {head, 0.7f}}},
                       {{0, 1.610f, 0.031f}, 0.109f, 0.134f, {{head, 1}}},
                       {{0, 1.680f, 0.022f}, 0.110f, 0.131f, {{head, 1}}},
                       {{0, 1.730f, 0.011f}, 0.104f, 0.120f, {{head, 1}}},
                       {{0, 1.762f, 0.003f}, 0.092f, 0.104f, {{head, 1}}}},
                      24, kForward, {{0, 0.78f}, {1, 0}}, false, true, 0.015f, 0.048f);
    // The bib: a padded flap hanging from under the chin over the throat and collar.
    MeshBuilder::tube(m,
                      {{{0, 1.530f, 0.098f}, 0.082f, 0.020f, {{neck, 0.5f}, {head, 0.5f}}},
                       {{0, 1.480f, 0.118f}, 0.088f, 0.021f, {{neck, 0.7f}, {spine2, 0.3f}}},
                       {{0, 1.435f, 0.132f}, 0.090f, 0.020f, {{spine2, 0.6f}, {neck, 0.4f}}}},
                      24, kForward, {{0.15f, 0.78f}, {0.85f, 0.98f}}, false, true, 0.012f);
    mask_.primitives = {m};
}

void FencerMeshes::buildLamp() {
    lamp_.name = "ScoreLamp";
    const int spine2 = sk_.index("Bip001 Spine2");
    Primitive l{material("ScoreLamp"), {}, {}};
    // A small dome on the upper back, behind the collar, visible from every side of the piste.
    MeshBuilder::loft(l,
                      {{{0.04f, 1.445f, -0.105f}, 0.038f, 0.038f, {{spine2, 1}}},
                       {{0.04f, 1.50f, -0.105f}, 0.038f, 0.038f, {{spine2, 1}}},
                       {{0.04f, 1.525f, -0.105f}, 0.026f, 0.026f, {{spine2, 1}}},
                       {{0.04f, 1.535f, -0.105f}, 0.010f, 0.010f, {{spine2, 1}}}},
                      16, kForward, {}, true, true);
    lamp_.primitives = {l};
}

void FencerMeshes::buildWeapons() {
    const std::vector<WeaponLook> looks = {
        {"1", "Guard_1", {0.76f, 0.77f, 0.80f, 1}, 0.065f, 0.065f, 0.045f},   // classic bell
        {"2", "Guard_2", {0.86f, 0.68f, 0.24f, 1}, 0.075f, 0.075f, 0.055f},   // large gold bell
        {"3", "Guard_3", {0.20f, 0.42f, 0.86f, 1}, 0.050f, 0.050f, 0.0f},     // flat disc
        {"4", "Guard_4", {0.80f, 0.16f, 0.15f, 1}, 0.072f, 0.045f, 0.035f},   // oval guard
        {"5", "Guard_5", {0.12f, 0.12f, 0.14f, 1}, 0.070f, 0.070f, 0.065f},   // deep black bell
        {"11", "Guard_11", {0.36f, 0.38f, 0.43f, 1}, 0.066f, 0.066f, 0.045f}, // opponents' weapon
    };
    const int b1 = sk_.index("Bone001"), b2 = sk_.index("Bone002"), b3 = sk_.index("Bone003");
    const glm::vec3 base = sk_.restPosition(b1); // blade runs along -Y from here in the bind pose
    auto at = [&](float s) { return base + glm::vec3(0, -s, 0); };
    const Weights w1{{b1, 1}}, w12{{b1, 0.5f}, {b2, 0.5f}}, w2{{b2, 1}}, w23{{b2, 0.5f}, {b3, 0.5f}},
        w3{{b3, 1}};

    // One blade for every weapon: skinned to the three blade bones so that it bends with them.
    blade_.name = "Blade";
    Primitive blade{material("Blade"), {}, {}};
    MeshBuilder::loft(blade,
                      {{at(0.03f), 0.0068f, 0.0068f, w1},
                       {at(0.30f), 0.0058f, 0.0058f, w1},
                       {at(0.34f), 0.0055f, 0.0055f, w12},
                       {at(0.38f), 0.0052f, 0.0052f, w2},
                       {at(0.64f), 0.0042f, 0.0042f, w2},
                       {at(0.68f), 0.0040f, 0.0040f, w23},
                       {at(0.72f), 0.0038f, 0.0038f, w3},
                       {at(0.985f), 0.0026f, 0.0026f, w3},
                       {at(1.0f), 0.0035f, 0.0035f, w3}},
                      6, kForward, {}, false, true);
    blade_.primitives = {blade};

    // Grip and guard move with the hand only, so each weapon model is a plain mesh in the
    // space of "Weapon_Parent" (which sits on the hand without an offset of its own).
    const glm::vec3 hand = sk_.restPosition(sk_.index("Bip001 R Hand"));
    auto local = [&](float s) { return at(s) - hand; };
    for (const WeaponLook& look : looks) {
        materials_.push_back({look.guardMaterial, look.guardColor, 0.7f, 0.35f, "", std::nullopt, false});
        MeshDef mesh;
        mesh.name = look.name;
        mesh.skinned = false;
        Primitive grip{material("Grip"), {}, {}};
        MeshBuilder::loft(grip,
                          {{local(0.0f), 0.012f, 0.012f, w1},
                           {local(-0.12f), 0.013f, 0.013f, w1},
                           {local(-0.125f), 0.019f, 0.019f, w1},
                           {local(-0.15f), 0.016f, 0.016f, w1}},
                          12, kForward, {}, true, true);
        Primitive guard{material(look.guardMaterial), {}, {}};
        if (look.cup > 0) {
            // Bell guard, open towards the hand.
            MeshBuilder::loft(guard,
                              {{local(-0.005f), look.guardSide, look.guardDepth, w1},
                               {local(look.cup * 0.45f), look.guardSide * 0.82f, look.guardDepth * 0.82f, w1},
                               {local(look.cup * 0.85f), look.guardSide * 0.45f, look.guardDepth * 0.45f, w1},
                               {local(look.cup), 0.012f, 0.012f, w1}},
                              24, kForward, {}, true, true);
        } else {
            MeshBuilder::loft(guard,
                              {{local(0.0f), look.guardSide, look.guardDepth, w1},
                               {local(0.012f), look.guardSide, look.guardDepth, w1}},
                              24, kForward, {}, true, true);
        }
        mesh.primitives = {grip, guard};
        weapons_.push_back(mesh);
    }
}

} // namespace assetgen
