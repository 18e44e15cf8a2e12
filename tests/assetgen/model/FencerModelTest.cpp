// Checks the generated fencer model and speed curves as the game will read them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <map>
#include <set>

#include <glm/gtc/type_ptr.hpp>
#include <nlohmann/json.hpp>
#include <tiny_gltf.h>

#include "GltfPoser.h"
#include "SpeedCurve.h"

namespace {

const std::string kDir = FENCER_RESOURCES_DIR;

// Loads the model and the JSON files once for the whole suite, because the tests just read them,
// and gives each test a poser of its own.
class FencerModelTest : public ::testing::Test {
protected:
    // Runs before the first test. A failed load is kept in `loaded_` and `loadError_` rather than
    // asserted here, so that SetUp can report it for each test.
    static void SetUpTestSuite() {
        model_ = new tinygltf::Model();
        tinygltf::TinyGLTF loader;
        std::string err, warn;
        loaded_ = loader.LoadASCIIFromFile(model_, &err, &warn, kDir + "/Models/Fencer.gltf");
        loadError_ = err;
        std::ifstream in(kDir + "/Prefabs/AnimationCurve.json");
        // With exceptions off, bad JSON gives a discarded value, and a missing file leaves the
        // value null. Neither is an object, which the speed curve test checks first.
        if (in) curvesFile_ = nlohmann::json::parse(in, nullptr, false);
        // The clip extras are read from the JSON itself, as the game's loader does.
        std::ifstream gltf(kDir + "/Models/Fencer.gltf");
        if (gltf) gltfJson_ = nlohmann::json::parse(gltf, nullptr, false);
    }
    static void TearDownTestSuite() {
        delete model_;
        model_ = nullptr;
    }
    void SetUp() override {
        // A fatal failure here makes GoogleTest skip the test body, so no test works on a model
        // that did not load.
        ASSERT_TRUE(loaded_) << loadError_;
        poser_ = std::make_unique<GltfPoser>(*model_);
    }

    const tinygltf::Model& model() const { return *model_; }
    const nlohmann::json& curveComponent() const { return curvesFile_.at("components").at(0); }
    SpeedCurve curve(const std::string& name) const { return SpeedCurve(curveComponent().at(name)); }

    // GoogleTest builds a new fixture object for each test, so data shared between tests has to be
    // static.
    static tinygltf::Model* model_;
    static bool loaded_;
    static std::string loadError_;
    static nlohmann::json curvesFile_;
    static nlohmann::json gltfJson_;
    std::unique_ptr<GltfPoser> poser_;
};

tinygltf::Model* FencerModelTest::model_ = nullptr;
bool FencerModelTest::loaded_ = false;
std::string FencerModelTest::loadError_;
nlohmann::json FencerModelTest::curvesFile_;
nlohmann::json FencerModelTest::gltfJson_;

// Searches the child lists, because glTF nodes do not name their parent. Returns -1 for a node
// that is nobody's child.
int parentOf(const tinygltf::Model& m, int node) {
    for (std::size_t i = 0; i < m.nodes.size(); ++i) {
        const auto& c = m.nodes[i].children;
        if (std::find(c.begin(), c.end(), node) != c.end()) return static_cast<int>(i);
    }
    return -1;
}

bool isSceneRoot(const tinygltf::Model& m, int node) {
    // `defaultScene` is -1 when the file names no default scene; the first scene is used then.
    const auto& roots = m.scenes.at(static_cast<std::size_t>(m.defaultScene < 0 ? 0 : m.defaultScene)).nodes;
    return std::find(roots.begin(), roots.end(), node) != roots.end();
}

// How a fencer state plays a clip and moves the fencer (speed factors 0, scale 1).
struct Playback {
    const char* label;
    const char* clip;
    const char* curve;
    double clipSpeed;                               // playback speed; negative plays backwards from 0
    double direction;                               // +1 the state moves forward, -1 backward
    enum Arg { AtTime, AtPhase, AtMinusPhase } arg; // what the state samples the curve at
    double untilTime; // normalized time (absolute) at which the state stops moving
    double travel;    // documented distance moved by then (forward positive)
};

// Runs the state's movement in small physics steps, like the fencer states do, and
// calls `at(normalizedTime, distanceMoved)` at every step.
template <class F> void simulate(const Playback& p, const SpeedCurve& c, double clipLength, F&& at) {
    // The movement is summed in steps of 1/600 s, fine enough for the centimetre tolerances of the
    // tests.
    const double dt = 1.0 / 600.0;
    double t = 0, x = 0;
    // The absolute value lets backward playback, where t falls below 0, end as well. `clipSpeed`
    // must not be 0, or t would never move.
    while (std::fabs(t) < p.untilTime) {
        // Called before the step is added, so the first call gets time 0 and distance 0.
        at(t, x);
        double arg = t;
        if (p.arg == Playback::AtPhase) arg = std::fmod(t, 1.0);
        // `fmod` keeps the sign of t: at t = -0.25 it gives -0.25, and the minus turns that into
        // 0.25. A clip played backwards thus samples its curve at positive times.
        if (p.arg == Playback::AtMinusPhase) arg = -std::fmod(t, 1.0);
        // The curve gives a speed in metres per second and `direction` the sign, so a state that
        // moves back can share the curve of one that moves forward.
        x += p.direction * c.evaluate(arg) * dt;
        // t counts clip lengths, not seconds. For a clip of 0.5 s at speed 1 each step adds 1/300,
        // so t reaches 1 after about 300 steps.
        t += p.clipSpeed * dt / clipLength;
    }
    // Reports the end state too, which the loop leaves out. Callers that store x at each call are
    // left with the full distance.
    at(t, x);
}

double phaseSeconds(double t, double length, bool loops) {
    // `floor` also wraps negative times: t = -0.25 gives -0.25 - (-1) = 0.75, so a looping clip of
    // 0.8 s is posed at 0.6 s. At t = 1 a loop is back at 0, while a clip that plays once holds
    // its last pose.
    double phase = loops ? t - std::floor(t) : std::clamp(t, 0.0, 1.0);
    return phase * length;
}

TEST_F(FencerModelTest, NamedNodesSitWhereTheGameLooksForThem) {
    struct Expect {
        const char* name;
        const char* parent; // nullptr: a root of the scene
    };
    const Expect table[] = {
        {"Bip001", nullptr},
        {"Bip001 Pelvis", "Bip001"},
        {"Bip001 Spine", "Bip001 Pelvis"},
        {"Bip001 Head", "Bip001 Neck"},
        {"Bip001 R Hand", "Bip001 R Forearm"},
        {"Bip001 L Foot", "Bip001 L Calf"},
        {"Bone001", "Bip001 R Hand"},
        {"Bone002", "Bone001"},
        {"Bone003", "Bone002"},
        {"Point_1", "Bone001"},
        {"Point_2", "Bone001"},
        {"Weapon_Parent", "Bip001 R Hand"},
        {"Body", nullptr},
        {"Cloth", nullptr},
        {"Mask", nullptr},
        {"ScoreLamp", nullptr},
        {"Blade", nullptr},
        {"DefenceTrigger", nullptr},
    };
    for (const Expect& e : table) {
        const int n = poser_->node(e.name);
        // Fatal, because the index is used for lookups below and -1 stands for a missing node.
        ASSERT_GE(n, 0) << e.name;
        if (e.parent == nullptr) {
            EXPECT_TRUE(isSceneRoot(model(), n)) << e.name << " should be a direct child of the model";
        } else {
            EXPECT_EQ(parentOf(model(), n), poser_->node(e.parent)) << e.name;
        }
    }
    // The costume code takes the first five children of the weapon parent as suits 1 to 5.
    const auto& weapons = model().nodes.at(static_cast<std::size_t>(poser_->node("Weapon_Parent"))).children;
    std::vector<std::string> names;
    for (int c : weapons) {
        names.push_back(model().nodes.at(static_cast<std::size_t>(c)).name);
        // The mesh must hang on the child itself, not on a node further down.
        EXPECT_GE(model().nodes.at(static_cast<std::size_t>(c)).mesh, 0) << names.back();
    }
    // Comparing vectors checks the order as well as the names. "11" has to stay behind the five
    // suits, or it would take the place of one of them.
    EXPECT_EQ(names, (std::vector<std::string>{"1", "2", "3", "4", "5", "11"}));
}

TEST_F(FencerModelTest, WeaponModelsSitOnTheGripInTheHand) {
    // The weapon models are plain meshes in the space of "Weapon_Parent": posed there, their
    // grip runs through "Bone001" and their guard lies just below it, along the blade.
    const std::vector<glm::mat4> rest = poser_->pose(nullptr, 0);
    const glm::mat4& parent = rest.at(static_cast<std::size_t>(poser_->node("Weapon_Parent")));
    const glm::vec3 grip = GltfPoser::position(rest.at(static_cast<std::size_t>(poser_->node("Bone001"))));
    for (const char* name : {"1", "2", "3", "4", "5", "11"}) {
        const auto& node = model().nodes.at(static_cast<std::size_t>(poser_->node(name)));
        // Without a skin a mesh is placed by its node, which is why the vertices below are taken
        // through the matrix of "Weapon_Parent".
        EXPECT_EQ(node.skin, -1) << name;
        // Larger than any real distance or height in the model, so the first vertex replaces both.
        float nearest = 1e9f, lowest = 1e9f;
        for (const auto& prim : model().meshes.at(static_cast<std::size_t>(node.mesh)).primitives) {
            EXPECT_EQ(prim.attributes.count("JOINTS_0"), 0u) << name;
            const std::vector<float> pos = poser_->read<float>(prim.attributes.at("POSITION"), 3);
            for (std::size_t i = 0; i < pos.size(); i += 3) {
                const glm::vec3 p = glm::vec3(parent * glm::vec4(pos[i], pos[i + 1], pos[i + 2], 1));
                nearest = std::min(nearest, glm::distance(p, grip));
                lowest = std::min(lowest, p.y);
            }
        }
        // Some vertex must lie within 2 cm of the grip, and the lowest one between 0.5 cm and 8 cm
        // beneath it. With the grip at a height of 1.00 m the lowest vertex may lie between 0.92 m
        // and 0.995 m.
        EXPECT_LT(nearest, 0.02f) << name;
        EXPECT_LT(lowest, grip.y - 0.005f) << name; // the guard's blade side
        EXPECT_GT(lowest, grip.y - 0.08f) << name;
    }
}

TEST_F(FencerModelTest, SuitMaterialsAndLampCarryTheirSlots) {
    // Takes the material of the node's first primitive. The return type is spelled out because a
    // lambda would otherwise return a copy of the material.
    auto materialOf = [&](const char* node) -> const tinygltf::Material& {
        const auto& n = model().nodes.at(static_cast<std::size_t>(poser_->node(node)));
        const auto& prim = model().meshes.at(static_cast<std::size_t>(n.mesh)).primitives.at(0);
        return model().materials.at(static_cast<std::size_t>(prim.material));
    };
    // The image paths are relative to the folder of the glTF file, so they lead from Models to its
    // sibling Texture.
    const std::pair<const char*, const char*> suits[] = {{"Cloth", "../Texture/Cloth_1.png"},
                                                         {"Mask", "../Texture/Mask_1.png"}};
    for (const auto& [slot, uri] : suits) {
        const tinygltf::Material& m = materialOf(slot);
        EXPECT_EQ(m.name, slot);
        const int tex = m.pbrMetallicRoughness.baseColorTexture.index;
        // The index is -1 when the material has no base colour texture, so the test must stop
        // before the lookup.
        ASSERT_GE(tex, 0) << slot;
        const int image = model().textures.at(static_cast<std::size_t>(tex)).source;
        EXPECT_EQ(model().images.at(static_cast<std::size_t>(image)).uri, uri);
        const auto& prim = model()
                               .meshes
                               .at(static_cast<std::size_t>(
                                   model().nodes.at(static_cast<std::size_t>(poser_->node(slot))).mesh))
                               .primitives.at(0);
        // Fatal, because the coordinates are read further down and `at` would throw without them.
        ASSERT_TRUE(prim.attributes.count("TEXCOORD_0")) << slot;
        EXPECT_TRUE(prim.attributes.count("NORMAL")) << slot;
        // The suit textures put the collar (or the mask's crown) at the top of the image, the hem
        // (or the bib) at the bottom, and the front in the middle of u.
        const std::vector<float> pos = poser_->read<float>(prim.attributes.at("POSITION"), 3);
        const std::vector<float> uv = poser_->read<float>(prim.attributes.at("TEXCOORD_0"), 2);
        // These are vertex numbers, not coordinates: vertex v starts at v * 3 in `pos` and at v *
        // 2 in `uv`. That way the texture coordinates of the highest, lowest and foremost vertex
        // can be looked up afterwards.
        std::size_t top = 0, bottom = 0, front = 0;
        for (std::size_t v = 0; v < pos.size() / 3; ++v) {
            if (pos[v * 3 + 1] > pos[top * 3 + 1]) top = v;
            if (pos[v * 3 + 1] < pos[bottom * 3 + 1]) bottom = v;
            // +Z is the fencer's forward direction, so the largest z marks the front.
            if (pos[v * 3 + 2] > pos[front * 3 + 2]) front = v;
        }
        // In glTF v = 0 is the top row of the image, so the highest vertex needs a small v and the
        // lowest a v close to 1.
        EXPECT_LT(uv[top * 2 + 1], 0.1f) << slot;
        EXPECT_GT(uv[bottom * 2 + 1], 0.9f) << slot;
        EXPECT_NEAR(uv[front * 2], 0.5f, 0.1f) << slot;
    }
    const tinygltf::Material& lamp = materialOf("ScoreLamp");
    EXPECT_EQ(lamp.name, "ScoreLamp");
    ASSERT_TRUE(lamp.extras.Has("_TintColor"));
    // Four components, as for a colour with alpha.
    EXPECT_EQ(lamp.extras.Get("_TintColor").ArrayLen(), 4u);
}

TEST_F(FencerModelTest, SkinJointsAndWeightsAreValid) {
    ASSERT_EQ(model().skins.size(), 1u);
    const tinygltf::Skin& skin = model().skins[0];
    EXPECT_EQ(skin.skeleton, poser_->node("Bip001"));
    // One matrix of 16 floats for each joint, in the order of `skin.joints`.
    const std::vector<float> ibm = poser_->read<float>(skin.inverseBindMatrices, 16);
    ASSERT_EQ(ibm.size(), skin.joints.size() * 16);
    const std::vector<glm::mat4> rest = poser_->pose(nullptr, 0);
    for (std::size_t j = 0; j < skin.joints.size(); ++j) {
        ASSERT_GE(skin.joints[j], 0);
        ASSERT_LT(static_cast<std::size_t>(skin.joints[j]), model().nodes.size());
        // An inverse bind matrix undoes the joint's placement in the bind pose. Its product with
        // the rest placement is the identity exactly when the rest pose is the bind pose, and
        // other tests here rely on that when they treat the two as one.
        const glm::mat4 bind =
            rest[static_cast<std::size_t>(skin.joints[j])] * glm::make_mat4(ibm.data() + 16 * j);
        for (int c = 0; c < 4; ++c) {
            for (int r = 0; r < 4; ++r)
                EXPECT_NEAR(bind[c][r], c == r ? 1.0f : 0.0f, 1e-4f) << "joint " << j;
        }
    }
    float top = 0;
    for (std::size_t n = 0; n < model().nodes.size(); ++n) {
        const auto& node = model().nodes[n];
        // Nodes without a mesh and plain meshes, such as the weapon models, carry no joints or
        // weights to check.
        if (node.mesh < 0 || node.skin < 0) continue;
        // A skinned mesh is placed by its joints alone, so it belongs at the root of the scene.
        EXPECT_EQ(node.skin, 0) << node.name;
        EXPECT_TRUE(isSceneRoot(model(), static_cast<int>(n))) << node.name;
        for (const auto& prim : model().meshes.at(static_cast<std::size_t>(node.mesh)).primitives) {
            const std::vector<std::uint16_t> joints =
                poser_->read<std::uint16_t>(prim.attributes.at("JOINTS_0"), 4);
            const std::vector<float> weights = poser_->read<float>(prim.attributes.at("WEIGHTS_0"), 4);
            ASSERT_EQ(joints.size(), weights.size());
            for (std::size_t v = 0; v < joints.size(); v += 4) {
                float sum = 0;
                for (std::size_t k = 0; k < 4; ++k) {
                    // The stored numbers are positions in `skin.joints`, not node numbers, so that
                    // list sets the limit.
                    EXPECT_LT(joints[v + k], skin.joints.size());
                    sum += weights[v + k];
                }
                // Each vertex has four weights. If they did not add up to 1, the blended vertex
                // would be pulled towards the origin or pushed away from it.
                EXPECT_NEAR(sum, 1.0f, 1e-4f) << node.name;
            }
            const auto& pos = model().accessors.at(static_cast<std::size_t>(prim.attributes.at("POSITION")));
            ASSERT_EQ(pos.maxValues.size(), 3u);
            // Takes the height from the bounds stored in the accessor, so no vertex has to be
            // read.
            top = std::max(top, static_cast<float>(pos.maxValues[1]));
        }
    }
    // The highest point of the skinned meshes must lie between 1.75 m and 1.85 m in the bind pose.
    EXPECT_GT(top, 1.75f);
    EXPECT_LT(top, 1.85f);
}

TEST_F(FencerModelTest, TipPointsSitAtTheBladeTip) {
    // In the bind pose the farthest blade vertex from Bone001 is the tip.
    const std::vector<glm::mat4> rest = poser_->pose(nullptr, 0);
    const glm::vec3 base = GltfPoser::position(rest[static_cast<std::size_t>(poser_->node("Bone001"))]);
    const auto& weapon = model().nodes.at(static_cast<std::size_t>(poser_->node("Blade")));
    // The vertices are compared with the joint positions as they are, with no matrix applied, so
    // both must be in model space.
    const std::vector<float> pos = poser_->read<float>(
        model().meshes.at(static_cast<std::size_t>(weapon.mesh)).primitives.at(0).attributes.at("POSITION"),
        3);
    float tip = 0;
    for (std::size_t i = 0; i < pos.size(); i += 3)
        tip = std::max(tip, glm::distance(base, glm::vec3(pos[i], pos[i + 1], pos[i + 2])));
    const float p1 =
        glm::distance(base, GltfPoser::position(rest[static_cast<std::size_t>(poser_->node("Point_1"))]));
    const float p2 =
        glm::distance(base, GltfPoser::position(rest[static_cast<std::size_t>(poser_->node("Point_2"))]));
    // With the farthest vertex 0.90 m from the base, "Point_1" must lie 0.87 m to 0.93 m away, and
    // "Point_2" closer than that but beyond 0.65 m.
    EXPECT_NEAR(p1, tip, 0.03f);
    EXPECT_LT(p2, p1);
    EXPECT_GT(p2, tip - 0.25f);
}

TEST_F(FencerModelTest, EveryClipHasItsWrapModeAndSoundEvents) {
    struct Expect {
        const char* clip;
        const char* wrap;
        // A multiset, because a clip may fire the same event twice, as "MoveSmall" does. The order
        // of the events is not compared.
        std::multiset<std::string> events;
    };
    const std::string A = "PlayAttackEffect", B = "PlayMoveBigEffect", S = "PlayMoveSmallEffect";
    const std::vector<Expect> table = {
        {"StartToIdle", "once", {S}},
        {"Idle", "loop", {}},
        {"MoveSmall", "loop", {S, S}},
        {"MoveBig", "loop", {B}},
        {"Block", "once", {}},
        {"AttackSmall", "once", {A, S}},
        {"AttackBig", "once", {S, A, B}},
        {"BeAttacked", "once", {B}},
        {"Retreat", "once", {B}},
        {"Block_Block", "once", {}},
        {"Block_Reactive", "once", {A}},
        {"AttackTwice", "once", {A, A, S}},
        {"BrokenAttack", "once", {S, A}},
        {"AttackTwice_Slow", "once", {A, A, S}},
        {"Evade_Reactive", "once", {S, A}},
        {"LightAttack", "once", {A}},
        {"Win", "clamp", {S}},
        {"Lose", "clamp", {}},
        {"PoseIdle", "loop", {}},
        {"Pose_Change", "once", {}},
    };
    // The loop below looks for the listed clips alone; the equal count is what catches an extra
    // clip in the model.
    EXPECT_EQ(model().animations.size(), table.size());
    const nlohmann::json& anims = gltfJson_.at("animations");
    for (const Expect& e : table) {
        const tinygltf::Animation* anim = poser_->animation(e.clip);
        ASSERT_NE(anim, nullptr) << e.clip;
        const auto raw = std::find_if(anims.begin(), anims.end(),
                                      [&](const nlohmann::json& a) { return a.at("name") == e.clip; });
        ASSERT_NE(raw, anims.end()) << e.clip;
        const nlohmann::json& extras = raw->at("extras");
        EXPECT_EQ(extras.at("wrapMode"), e.wrap) << e.clip;
        ASSERT_TRUE(extras.at("events").is_array()) << e.clip;
        const float length = poser_->length(*anim);
        std::multiset<std::string> functions;
        for (const nlohmann::json& ev : extras.at("events")) {
            functions.insert(ev.at("function").get<std::string>());
            EXPECT_EQ(ev.at("param"), "") << e.clip;
            const double time = ev.at("time").get<double>();
            EXPECT_GE(time, 0.0) << e.clip;
            // Event times are in seconds, like the clip length, and an event may fall on the very
            // last moment.
            EXPECT_LE(time, length) << e.clip;
        }
        EXPECT_EQ(functions, e.events) << e.clip;
    }
}

TEST_F(FencerModelTest, LoopingClipsEndInTheirFirstPose) {
    for (const char* name : {"Idle", "MoveSmall", "MoveBig", "PoseIdle"}) {
        const tinygltf::Animation* anim = poser_->animation(name);
        ASSERT_NE(anim, nullptr) << name;
        const std::vector<glm::mat4> a = poser_->pose(anim, 0);
        // The poser does not wrap: at the full length it holds the last key, so this is the true
        // end pose rather than the first one again.
        const std::vector<glm::mat4> b = poser_->pose(anim, poser_->length(*anim));
        for (std::size_t i = 0; i < a.size(); ++i) {
            // A gap of 2 mm or more at some node would show as a jerk each time the clip starts
            // over.
            EXPECT_LT(glm::distance(GltfPoser::position(a[i]), GltfPoser::position(b[i])), 0.002f)
                << name << ": " << model().nodes[i].name;
        }
    }
}

TEST_F(FencerModelTest, SpeedCurvesCoverTheTimesTheStatesSample) {
    ASSERT_TRUE(curvesFile_.is_object());
    EXPECT_EQ(curvesFile_.at("name"), "AnimationCurve");
    EXPECT_EQ(curveComponent().at("type"), "AnimationCurvesManager");
    // These are curve names, not clip names: the clip "AttackTwice_Slow" uses the curve
    // "AttackTwiceSlow".
    const char* names[] = {"MoveSmall",    "MoveBig",         "AttackSmall",    "AttackBig",
                           "BeAttacked",   "Retreat",         "Block_Reactive", "AttackTwice",
                           "BrokenAttack", "AttackTwiceSlow", "Evade_Reactive"};
    const std::set<std::string> wraps = {"clamp", "loop", "pingpong"};
    for (const char* n : names) {
        ASSERT_TRUE(curveComponent().contains(n)) << n;
        const SpeedCurve c = curve(n);
        // The keys themselves must span a whole clip, from 0 to 1, so that forward playback does
        // not depend on the wrap modes.
        EXPECT_LE(c.keys().front().time, 0.0) << n;
        EXPECT_GE(c.keys().back().time, 1.0) << n;
        EXPECT_TRUE(wraps.count(c.preWrap()) && wraps.count(c.postWrap())) << n;
        // The times must rise strictly. Two keys at the same time would leave a segment of length
        // 0.
        for (std::size_t i = 1; i < c.keys().size(); ++i)
            EXPECT_LT(c.keys()[i - 1].time, c.keys()[i].time) << n;
    }
    // The backward small step samples the curve at negative times, beyond one loop when it continues.
    const SpeedCurve small = curve("MoveSmall");
    EXPECT_LE(small.keys().front().time, -1.0);
    // The speed stays positive at negative times, since the state supplies the backward sign. If
    // the first key is at -1, the sample at -1.2 lies outside the keys and tests the wrapping.
    EXPECT_GT(small.evaluate(-0.2), 0.0);
    EXPECT_GT(small.evaluate(-1.2), 0.0);
}

// The parries put the blade's forte across the line of attack, inside the box where the
// fight templates put the "DefenceTrigger" collider.
TEST_F(FencerModelTest, ParriesCrossTheDefenceTrigger) {
    const nlohmann::json& nodes = gltfJson_.at("nodes");
    const auto trigger = std::find_if(
        nodes.begin(), nodes.end(), [](const nlohmann::json& n) { return n.at("name") == "DefenceTrigger"; });
    ASSERT_NE(trigger, nodes.end());
    const glm::vec3 centre(trigger->at("translation")[0].get<float>(),
                           trigger->at("translation")[1].get<float>(),
                           trigger->at("translation")[2].get<float>());
    // `boxSize` holds full edge lengths; the test below compares distances from the centre, so it
    // needs half of each.
    const glm::vec3 half = 0.5f * glm::vec3(trigger->at("extras").at("boxSize")[0].get<float>(),
                                            trigger->at("extras").at("boxSize")[1].get<float>(),
                                            trigger->at("extras").at("boxSize")[2].get<float>());
    EXPECT_GT(centre.z, 0.3f) << "the trigger sits in front of the fencer";
    // Pairs each clip with the normalized time at which its parry is checked; 0.4 means 40% of the
    // clip length.
    const std::pair<const char*, double> parries[] = {
        {"Block", 0.4}, {"Block_Block", 0.3}, {"Block_Reactive", 0.0}};
    const int base = poser_->node("Bone001"), tip = poser_->node("Point_1");
    for (const auto& [clip, t] : parries) {
        const tinygltf::Animation* anim = poser_->animation(clip);
        ASSERT_NE(anim, nullptr) << clip;
        const std::vector<glm::mat4> pose = poser_->pose(anim, static_cast<float>(t * poser_->length(*anim)));
        const glm::vec3 a = GltfPoser::position(pose[static_cast<std::size_t>(base)]);
        const glm::vec3 b = GltfPoser::position(pose[static_cast<std::size_t>(tip)]);
        int inside = 0;
        // Tests 21 evenly spaced points from the base of the blade to its tip. Four neighbouring
        // points span three twentieths of that line, about 15 cm if it is 1 m long.
        for (int i = 0; i <= 20; ++i) {
            const glm::vec3 p = glm::mix(a, b, static_cast<float>(i) / 20.0f) - centre;
            if (std::fabs(p.x) <= half.x && std::fabs(p.y) <= half.y && std::fabs(p.z) <= half.z) ++inside;
        }
        EXPECT_GE(inside, 4) << clip << ": the parrying blade misses the defence box";
        EXPECT_GT(b.y, a.y + 0.3f) << clip << ": a parry raises the point";
    }
}

// The feet stay put on the piste while they carry weight, and each state moves the fencer
// by the documented distance.
TEST_F(FencerModelTest, PlantedFeetDoNotSlideWhileTheStateMovesTheFencer) {
    // The sign of the distance comes from `direction` and the curve together: the retreat has a
    // positive curve and direction -1, while the evasion runs with direction +1 and must get its
    // -0.15 m from the curve itself.
    const Playback table[] = {
        {"small step forward", "MoveSmall", "MoveSmall", 1.0, 1, Playback::AtPhase, 1.0, 0.44},
        {"small step back", "MoveSmall", "MoveSmall", -1.3, -1, Playback::AtTime, 1.0, -0.44},
        {"big step forward", "MoveBig", "MoveBig", 1.0, 1, Playback::AtPhase, 1.0, 0.32},
        {"big step back", "MoveBig", "MoveBig", -1.0, -1, Playback::AtMinusPhase, 1.0, -0.32},
        {"lunge", "AttackSmall", "AttackSmall", 1.0, 1, Playback::AtTime, 0.70, 0.55},
        {"step-lunge", "AttackBig", "AttackBig", 1.0, 1, Playback::AtTime, 0.78, 0.85},
        {"riposte", "Block_Reactive", "Block_Reactive", 1.0, 1, Playback::AtTime, 0.75, 0.30},
        {"double attack", "AttackTwice", "AttackTwice", 1.0, 1, Playback::AtTime, 0.82, 0.45},
        {"slow double attack", "AttackTwice_Slow", "AttackTwiceSlow", 1.0, 1, Playback::AtTime, 0.81, 0.45},
        {"broken attack", "BrokenAttack", "BrokenAttack", 1.0, 1, Playback::AtTime, 0.90, 0.45},
        {"evasion", "Evade_Reactive", "Evade_Reactive", 1.0, 1, Playback::AtTime, 0.80, -0.15},
        {"jump back after a touch", "BeAttacked", "BeAttacked", 1.0, -1, Playback::AtTime, 0.80, -0.70},
        {"retreat", "Retreat", "Retreat", 1.0, -1, Playback::AtTime, 0.90, -0.85},
    };
    const int feet[] = {poser_->node("Bip001 L Foot"), poser_->node("Bip001 R Foot")};
    for (const Playback& p : table) {
        const tinygltf::Animation* anim = poser_->animation(p.clip);
        ASSERT_NE(anim, nullptr) << p.label;
        const double length = poser_->length(*anim);
        // `rfind` with position 0 can match at the start alone, so this tests for the prefix
        // "Move".
        const bool loops = std::string(p.clip).rfind("Move", 0) == 0; // the footwork clips loop
        const SpeedCurve c = curve(p.curve);
        // Over every stretch of ground contact a foot must stay where it was put down.
        double worst = 0, worstAt = 0, moved = 0;
        int worstFoot = 0;
        // An entry counts just while the foot's `grounded` flag is set; it is written when the
        // foot comes down.
        glm::vec3 plantedAt[2];
        bool grounded[2] = {false, false};
        int step = 0;
        simulate(p, c, length, [&](double t, double x) {
            // Stored before the early return, so the last step counts even when its pose is
            // skipped.
            moved = x;
            if (step++ % 5 != 0) return; // every 1/120 s
            const std::vector<glm::mat4> pose =
                poser_->pose(anim, static_cast<float>(phaseSeconds(t, length, loops)));
            for (int f = 0; f < 2; ++f) {
                glm::vec3 w = GltfPoser::position(pose[static_cast<std::size_t>(feet[f])]);
                // Adds the fencer's travel to the foot's place in the model. A foot that moves
                // from z = 0.30 to 0.20 while the fencer goes from 0.10 to 0.21 shifts from 0.40
                // to 0.41 on the piste, a drift of 1 cm, which passes.
                w.z += static_cast<float>(x);
                // Height is dropped so that just sliding along the floor counts as drift.
                w.y = 0;
                const bool down = GltfPoser::position(pose[static_cast<std::size_t>(feet[f])]).y <
                                  0.0712f; // sole flat (ankle 0.07)
                if (down && !grounded[f]) plantedAt[f] = w;
                if (down) {
                    const double drift = glm::distance(w, plantedAt[f]);
                    if (drift > worst) {
                        worst = drift;
                        worstAt = t;
                        worstFoot = f;
                    }
                }
                // Clearing the flag when the foot lifts makes the next landing record a new spot,
                // so a step is not taken for a slide.
                grounded[f] = down;
            }
        });
        EXPECT_LT(worst, 0.02) << p.label << ": the " << (worstFoot == 0 ? "rear" : "front")
                               << " foot slides " << worst << " m on the piste, at normalized time "
                               << worstAt;
        EXPECT_NEAR(moved, p.travel, 0.02) << p.label;
    }
}

// At the start of each scoring window the blade is extended: the tip reaches the
// documented distance ahead of where the fencer stood when the state began.
TEST_F(FencerModelTest, BladeReachesItsDocumentedDistanceAtTheScoringWindow) {
    struct Reach {
        const char* clip;
        const char* curve; // nullptr: the state does not move
        double window;     // normalized time at which the state starts to score
        double reach;      // metres, along the fencer's forward axis
    };
    const Reach table[] = {
        {"AttackSmall", "AttackSmall", 0.35, 2.70},          {"AttackBig", "AttackBig", 0.53, 2.99},
        {"Block_Reactive", "Block_Reactive", 0.53, 2.42},    {"AttackTwice", "AttackTwice", 0.59, 2.58},
        {"AttackTwice_Slow", "AttackTwiceSlow", 0.61, 2.58}, {"BrokenAttack", "BrokenAttack", 0.43, 2.58},
        {"Evade_Reactive", "Evade_Reactive", 0.31, 1.82},    {"LightAttack", nullptr, 0.14, 1.89},
    };
    const int point = poser_->node("Point_1");
    for (const Reach& r : table) {
        const tinygltf::Animation* anim = poser_->animation(r.clip);
        ASSERT_NE(anim, nullptr) << r.clip;
        const double length = poser_->length(*anim);
        double moved = 0;
        if (r.curve != nullptr) {
            // The movement stops at the scoring window. The clip name doubles as the label, and
            // the travel of 0 is not read by `simulate`.
            const Playback p{r.clip, r.clip, r.curve, 1.0, 1, Playback::AtTime, r.window, 0};
            simulate(p, curve(r.curve), length, [&](double, double x) { moved = x; });
        }
        const glm::vec3 tip = GltfPoser::position(
            poser_->pose(anim, static_cast<float>(r.window * length))[static_cast<std::size_t>(point)]);
        // The pose gives the tip relative to the fencer, and `moved` is how far the fencer has
        // come. For "AttackSmall", after 0.30 m of travel the tip would have to be about 2.40 m
        // ahead in the pose to reach 2.70 m.
        EXPECT_NEAR(tip.z + moved, r.reach, 0.03) << r.clip;
        EXPECT_GT(tip.y, 0.9f) << r.clip << ": the thrust should aim at the body";
        EXPECT_LT(tip.y, 1.5f) << r.clip;
        EXPECT_LT(std::fabs(tip.x), 0.25f) << r.clip << ": the tip should stay on the piste's line";
    }
    // In guard the blade points ahead of the fencer (+Z in model space).
    const glm::vec3 guardTip =
        GltfPoser::position(poser_->pose(poser_->animation("Idle"), 0)[static_cast<std::size_t>(point)]);
    // The reach is measured in model space, where the fencer stands at the origin.
    EXPECT_GT(guardTip.z, 1.2f);
}

} // namespace
