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
    Primitive skin{material("Skin"), {}, {}};
    const int pelvis = b("Bip001 Pelvis");
    MeshBuilder::loft(breeches,
                      {{{0, 1.00f, 0}, 0.160f, 0.112f, {{pelvis, 1}}},
                       {{0, 0.90f, 0}, 0.172f, 0.122f, {{pelvis, 1}}},
                       {{0, 0.80f, 0}, 0.150f, 0.105f, {{pelvis, 1}}}},
                      12, kForward, {}, false, true);
    for (const char side : {'L', 'R'}) {
        const float x = side == 'L' ? 0.09f : -0.09f;
        const std::string p = std::string("Bip001 ") + side + " ";
        const int thigh = sk_.index(p + "Thigh"), calf = sk_.index(p + "Calf"), foot = sk_.index(p + "Foot"),
                  toe = sk_.index(p + "Toe0"), fore = sk_.index(p + "Forearm"), hand = sk_.index(p + "Hand");
        MeshBuilder::loft(breeches,
                          {{{x, 0.93f, 0.005f}, 0.088f, 0.092f, {{thigh, 0.5f}, {pelvis, 0.5f}}},
                           {{x, 0.80f, 0.005f}, 0.083f, 0.086f, {{thigh, 1}}},
                           {{x, 0.58f, 0.01f}, 0.062f, 0.064f, {{thigh, 0.9f}, {calf, 0.1f}}},
                           {{x, 0.48f, 0.012f}, 0.056f, 0.060f, {{thigh, 0.5f}, {calf, 0.5f}}},
                           {{x, 0.41f, 0.0f}, 0.054f, 0.056f, {{calf, 1}}}},
                          10, kForward, {}, false, true);
        MeshBuilder::loft(socks,
                          {{{x, 0.43f, 0.0f}, 0.048f, 0.050f, {{calf, 1}}},
                           {{x, 0.31f, -0.008f}, 0.050f, 0.054f, {{calf, 1}}},
                           {{x, 0.15f, 0.0f}, 0.034f, 0.036f, {{calf, 0.85f}, {foot, 0.15f}}},
                           {{x, 0.08f, 0.0f}, 0.034f, 0.036f, {{calf, 0.4f}, {foot, 0.6f}}}},
                          8, kForward, {}, false, false);
        MeshBuilder::loft(shoes,
                          {{{x, 0.050f, -0.075f}, 0.036f, 0.040f, {{foot, 1}}},
                           {{x, 0.055f, -0.01f}, 0.045f, 0.052f, {{foot, 1}}},
                           {{x, 0.045f, 0.09f}, 0.046f, 0.042f, {{foot, 0.6f}, {toe, 0.4f}}},
                           {{x, 0.035f, 0.165f}, 0.040f, 0.032f, {{toe, 1}}},
                           {{x, 0.030f, 0.205f}, 0.022f, 0.022f, {{toe, 1}}}},
                          8, kUp, {}, true, true);
        const float hx = side == 'L' ? 0.19f : -0.19f;
        if (side == 'R') {
            // Gauntlet glove on the weapon hand, with its cuff over the sleeve.
            MeshBuilder::loft(glove,
                              {{{hx, 1.00f, 0}, 0.050f, 0.050f, {{fore, 1}}},
                               {{hx, 0.955f, 0}, 0.058f, 0.058f, {{fore, 0.7f}, {hand, 0.3f}}},
                               {{hx, 0.92f, 0}, 0.040f, 0.036f, {{fore, 0.3f}, {hand, 0.7f}}},
                               {{hx, 0.86f, 0.005f}, 0.048f, 0.034f, {{hand, 1}}},
                               {{hx, 0.80f, 0.01f}, 0.040f, 0.030f, {{hand, 1}}},
                               {{hx, 0.77f, 0.01f}, 0.026f, 0.022f, {{hand, 1}}}},
                              8, kForward, {}, false, true);
        } else {
            MeshBuilder::loft(skin,
                              {{{hx, 0.93f, 0}, 0.034f, 0.030f, {{fore, 0.5f}, {hand, 0.5f}}},
                               {{hx, 0.87f, 0.004f}, 0.044f, 0.022f, {{hand, 1}}},
                               {{hx, 0.80f, 0.008f}, 0.040f, 0.018f, {{hand, 1}}},
                               {{hx, 0.76f, 0.008f}, 0.024f, 0.014f, {{hand, 1}}}},
                              8, kForward, {}, false, true);
        }
    }
    body_.primitives = {breeches, socks, shoes, glove, skin};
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
    MeshBuilder::loft(jacket,
                      {{{0, 0.86f, 0.005f}, 0.168f, 0.118f, {{pelvis, 1}}},
                       {{0, 0.95f, 0.005f}, 0.172f, 0.122f, {{pelvis, 0.7f}, {spine, 0.3f}}},
                       {{0, 1.05f, 0.008f}, 0.156f, 0.112f, {{spine, 1}}},
                       {{0, 1.19f, 0.012f}, 0.168f, 0.118f, {{spine1, 1}}},
                       {{0, 1.31f, 0.012f}, 0.185f, 0.122f, {{spine2, 0.8f}, {spine1, 0.2f}}},
                       {{0, 1.42f, 0.0f}, 0.195f, 0.110f, {{spine2, 1}}},
                       {{0, 1.48f, 0.0f}, 0.130f, 0.090f, {{spine2, 1}}},
                       {{0, 1.525f, 0.005f}, 0.068f, 0.064f, {{spine2, 0.5f}, {neck, 0.5f}}},
                       {{0, 1.56f, 0.005f}, 0.064f, 0.060f, {{neck, 1}}}},
                      12, kForward, {{0, 1}, {1, 0}}, false, true);
    for (const char side : {'L', 'R'}) {
        const float x = side == 'L' ? 1.0f : -1.0f;
        const std::string p = std::string("Bip001 ") + side + " ";
        const int upper = sk_.index(p + "UpperArm"), fore = sk_.index(p + "Forearm"),
                  hand = sk_.index(p + "Hand");
        const UvRect rect{{0, 0.12f}, {1, 0.88f}};
        MeshBuilder::loft(jacket,
                          {{{0.165f * x, 1.47f, 0}, 0.068f, 0.068f, {{upper, 0.5f}, {spine2, 0.5f}}},
                           {{0.19f * x, 1.38f, 0}, 0.060f, 0.060f, {{upper, 1}}},
                           {{0.19f * x, 1.21f, 0}, 0.050f, 0.050f, {{upper, 0.85f}, {fore, 0.15f}}},
                           {{0.19f * x, 1.17f, 0}, 0.048f, 0.048f, {{upper, 0.5f}, {fore, 0.5f}}},
                           {{0.19f * x, 1.12f, 0}, 0.047f, 0.047f, {{fore, 1}}},
                           {{0.19f * x, 0.94f, 0}, 0.040f, 0.040f, {{fore, 0.8f}, {hand, 0.2f}}}},
                          10, kForward, rect, false, true);
    }
    cloth_.primitives = {jacket};
}

void FencerMeshes::buildMask() {
    mask_.name = "Mask";
    const int neck = sk_.index("Bip001 Neck"), head = sk_.index("Bip001 Head"),
              spine2 = sk_.index("Bip001 Spine2");
    Primitive m{material("Mask"), {}, {}};
    // Mask texture layout: u wraps the head with the face grille in the middle (u = 0.5, the
    // back seam at both edges); v runs from the crown (0, top of the image) down to the bib (1).
    MeshBuilder::loft(m,
                      {{{0, 1.49f, 0.03f}, 0.125f, 0.125f, {{spine2, 0.4f}, {neck, 0.6f}}},
                       {{0, 1.55f, 0.03f}, 0.100f, 0.118f, {{neck, 0.3f}, {head, 0.7f}}},
                       {{0, 1.62f, 0.022f}, 0.100f, 0.126f, {{head, 1}}},
                       {{0, 1.70f, 0.012f}, 0.105f, 0.120f, {{head, 1}}},
                       {{0, 1.76f, -0.004f}, 0.090f, 0.100f, {{head, 1}}},
                       {{0, 1.80f, -0.010f}, 0.050f, 0.056f, {{head, 1}}}},
                      12, kForward, {{0, 1}, {1, 0}}, true, true);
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
                      10, kForward, {}, true, true);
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
    for (const WeaponLook& look : looks) {
        materials_.push_back({look.guardMaterial, look.guardColor, 0.7f, 0.35f, "", std::nullopt, false});
        MeshDef mesh;
        mesh.name = look.name;
        Primitive blade{material("Blade"), {}, {}};
        const Weights w1{{b1, 1}}, w12{{b1, 0.5f}, {b2, 0.5f}}, w2{{b2, 1}}, w23{{b2, 0.5f}, {b3, 0.5f}},
            w3{{b3, 1}};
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
                          4, kForward, {}, false, true);
        Primitive grip{material("Grip"), {}, {}};
        MeshBuilder::loft(grip,
                          {{at(0.0f), 0.012f, 0.012f, w1},
                           {at(-0.12f), 0.013f, 0.013f, w1},
                           {at(-0.125f), 0.019f, 0.019f, w1},
                           {at(-0.15f), 0.016f, 0.016f, w1}},
                          8, kForward, {}, true, true);
        Primitive guard{material(look.guardMaterial), {}, {}};
        if (look.cup > 0) {
            // Bell guard, open towards the hand.
            MeshBuilder::loft(guard,
                              {{at(-0.005f), look.guardSide, look.guardDepth, w1},
                               {at(look.cup * 0.45f), look.guardSide * 0.82f, look.guardDepth * 0.82f, w1},
                               {at(look.cup * 0.85f), look.guardSide * 0.45f, look.guardDepth * 0.45f, w1},
                               {at(look.cup), 0.012f, 0.012f, w1}},
                              14, kForward, {}, true, true);
        } else {
            MeshBuilder::loft(guard,
                              {{at(0.0f), look.guardSide, look.guardDepth, w1},
                               {at(0.012f), look.guardSide, look.guardDepth, w1}},
                              14, kForward, {}, true, true);
        }
        mesh.primitives = {blade, grip, guard};
        weapons_.push_back(mesh);
    }
}

} // namespace assetgen
