/*
 * Turns small glTF files into game objects through ModelLoader and checks the node tree, the
 * skinned renderer, the clips, the sharing between instances and the refusal of bad input.
 * GltfBuilder packs arrays into one embedded buffer, and writeTinyModel uses it to describe a
 * model whose every number is known. The fixture writes that model and a broken one into a scratch
 * resources folder and runs an engine on it, so tests name models by a path without extension. One
 * separate test looks at the generated fencer with an engine of its own.
 */
#include "engine/animation/ModelLoader.h"
#include "engine/animation/Animation.h"
#include "engine/animation/AnimationComponents.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/animation/ModelAsset.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ObjectBuilder.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/resources/Resources.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

using engine::Animation;
using engine::GameObject;
using engine::ModelLoader;
using nlohmann::json;

namespace {

// Turns three bytes into four characters of six bits each and pads the rest with '='. "Man" gives
// "TWFu", "Ma" gives "TWE=" and "M" gives "TQ==". No bytes give an empty string.
std::string base64(const std::vector<unsigned char>& bytes) {
    static const char* table = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    std::size_t i = 0;
    // Written as i + 2 < size because size() - 2 would wrap around for fewer than two bytes.
    for (; i + 2 < bytes.size(); i += 3) {
        unsigned v = (bytes[i] << 16) | (bytes[i + 1] << 8) | bytes[i + 2];
        for (int s = 18; s >= 0; s -= 6)
            out.push_back(table[(v >> s) & 63]);
    }
    // One or two bytes are left. Missing ones count as zero bits, and the third character is real
    // only when there is a second byte.
    if (i < bytes.size()) {
        unsigned v = bytes[i] << 16;
        if (i + 1 < bytes.size()) v |= bytes[i + 1] << 8;
        out.push_back(table[(v >> 18) & 63]);
        out.push_back(table[(v >> 12) & 63]);
        out.push_back(i + 1 < bytes.size() ? table[(v >> 6) & 63] : '=');
        out.push_back('=');
    }
    return out;
}

// Builds a glTF document with one embedded buffer.
class GltfBuilder {
public:
    // Appends data as a buffer view plus an accessor; returns the accessor index.
    template <class T>
    int accessor(const std::vector<T>& data, int componentType, const char* type, std::size_t count) {
        // Starts each block on a multiple of four, as glTF wants offsets aligned to the component
        // size. In the tiny model the three 16-bit indices end at byte 102, so the matrices after
        // them start at 104.
        while (bytes_.size() % 4)
            bytes_.push_back(0);
        std::size_t offset = bytes_.size();
        const auto* p = reinterpret_cast<const unsigned char*>(data.data());
        bytes_.insert(bytes_.end(), p, p + data.size() * sizeof(T));
        // The first push_back turns the missing, null entry into an array. Each accessor gets a
        // view of its own, so its byteOffset can stay at the default of 0.
        doc["bufferViews"].push_back(
            {{"buffer", 0}, {"byteOffset", offset}, {"byteLength", data.size() * sizeof(T)}});
        // The count is in elements of the given type, not in values of T: nine floats as VEC3 are
        // 3.
        doc["accessors"].push_back({{"bufferView", doc["bufferViews"].size() - 1},
                                    {"componentType", componentType},
                                    {"count", count},
                                    {"type", type}});
        return static_cast<int>(doc["accessors"].size()) - 1;
    }
    // Call it after the last accessor, because the buffer's length and its base64 text are taken
    // from the bytes gathered so far.
    void write(const std::filesystem::path& file) {
        doc["asset"] = {{"version", "2.0"}};
        doc["buffers"] = json::array({{{"byteLength", bytes_.size()},
                                       {"uri", "data:application/octet-stream;base64," + base64(bytes_)}}});
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << doc.dump(1);
    }
    // Open to callers, who add nodes, meshes, skins and clips directly and refer to accessors by
    // the returned index.
    json doc = json::object();

private:
    std::vector<unsigned char> bytes_;
};

// The glTF codes for component types. The one passed to accessor must match its T, since nothing
// there compares them.
constexpr int kFloat = 5126, kUShort = 5123, kUByte = 5121;

// "Tiny": Bip001 -> Bone001 -> Point_1, and a skinned triangle "Body" on both bones;
// clips "Idle" (loop, slides Bone001 along x, one event) and "Hit" (once, stepped turn).
void writeTinyModel(const std::filesystem::path& file) {
    GltfBuilder b;
    int pos = b.accessor(std::vector<float>{0, 0, 0, 1, 0, 0, 0, 1, 0}, kFloat, "VEC3", 3);
    // glTF requires min and max on position accessors and on the key times of animations, which is
    // why only those accessors get them.
    b.doc["accessors"][pos]["min"] = {0, 0, 0};
    b.doc["accessors"][pos]["max"] = {1, 1, 0};
    // Four joint slots per vertex, of which only the first has weight. Vertex 0 follows joint 0,
    // and vertices 1 and 2 follow joint 1.
    int joints =
        b.accessor(std::vector<unsigned char>{0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0}, kUByte, "VEC4", 3);
    int weights = b.accessor(std::vector<float>{1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0}, kFloat, "VEC4", 3);
    int indices = b.accessor(std::vector<std::uint16_t>{0, 1, 2}, kUShort, "SCALAR", 3);
    // Two identity matrices of 16 floats: the ones fall at 0, 5, 10 and 15, and again at 16, 21,
    // 26 and 31.
    std::vector<float> ibm(32, 0.f);
    for (int m = 0; m < 2; ++m)
        for (int d = 0; d < 4; ++d)
            ibm[static_cast<std::size_t>(m * 16 + d * 5)] = 1.f;
    int inverseBind = b.accessor(ibm, kFloat, "MAT4", 2);
    int times = b.accessor(std::vector<float>{0, 1}, kFloat, "SCALAR", 2);
    b.doc["accessors"][times]["min"] = {0};
    b.doc["accessors"][times]["max"] = {1};
    // Two keys that move x from 0 to 2 in one second, so x is twice the time in seconds.
    int slide = b.accessor(std::vector<float>{0, 0, 0, 2, 0, 0}, kFloat, "VEC3", 2);
    int turnTimes = b.accessor(std::vector<float>{0, 0.5f}, kFloat, "SCALAR", 2);
    b.doc["accessors"][turnTimes]["min"] = {0};
    b.doc["accessors"][turnTimes]["max"] = {0.5};
    // Quaternions in glTF order x, y, z, w: first no turn, then 90 degrees about y, as 0.7071068
    // is the sine and cosine of 45 degrees.
    int turn = b.accessor(std::vector<float>{0, 0, 0, 1, 0, 0.7071068f, 0, 0.7071068f}, kFloat, "VEC4", 2);

    // Children, skin joints and animation targets refer to nodes by their place in this array, so
    // a node added in the middle shifts them all. Body is number 3 and a child of Bip001, hence
    // the path "Bip001/Body" in the tests.
    b.doc["nodes"] = json::array({
        {{"name", "Bip001"}, {"children", {1, 3}}, {"translation", {0, 1, 0}}},
        {{"name", "Bone001"}, {"children", {2}}},
        {{"name", "Point_1"}, {"translation", {0.5, 0, 0}}},
        {{"name", "Body"}, {"mesh", 0}, {"skin", 0}},
    });
    b.doc["scenes"] = json::array({{{"nodes", {0}}}});
    b.doc["scene"] = 0;
    b.doc["materials"] =
        json::array({{{"name", "Cloth"}, {"pbrMetallicRoughness", {{"baseColorFactor", {1, 0, 0, 1}}}}}});
    b.doc["meshes"] = json::array(
        {{{"name", "BodyMesh"},
          {"primitives",
           json::array({{{"attributes", {{"POSITION", pos}, {"JOINTS_0", joints}, {"WEIGHTS_0", weights}}},
                         {"indices", indices},
                         {"material", 0}}})}}});
    // The joint numbers of the vertices index this list, not the nodes. The renderer's bones are
    // expected in the same order.
    b.doc["skins"] =
        json::array({{{"joints", {0, 1}}, {"inverseBindMatrices", inverseBind}, {"skeleton", 0}}});
    // Core glTF has no wrap mode and no events, so both travel in "extras", which the format
    // leaves free for applications.
    b.doc["animations"] = json::array({
        {{"name", "Idle"},
         {"samplers", json::array({{{"input", times}, {"output", slide}, {"interpolation", "LINEAR"}}})},
         {"channels", json::array({{{"sampler", 0}, {"target", {{"node", 1}, {"path", "translation"}}}}})},
         {"extras",
          {{"wrapMode", "loop"},
           {"events", json::array({{{"time", 0.5}, {"function", "PlayAttackEffect"}, {"param", "x"}}})}}}},
        {{"name", "Hit"},
         {"samplers", json::array({{{"input", turnTimes}, {"output", turn}, {"interpolation", "STEP"}}})},
         {"channels", json::array({{{"sampler", 0}, {"target", {{"node", 1}, {"path", "rotation"}}}}})},
         {"extras", {{"wrapMode", "once"}}}},
    });
    b.write(file);
}

class ModelLoaderTest : public ::testing::Test {
protected:
    // By now root, engine and system exist. The component types are registered before a test
    // builds a scene that names them.
    ModelLoaderTest() {
        engine::registerAnimationComponents();
        engine.addSystem(&system);
        writeTinyModel(root / "Models" / "Tiny.gltf");
        // The JSON breaks off where a value should follow, so parsing has to fail.
        std::ofstream(root / "Models" / "Broken.gltf") << "{ \"asset\": ";
    }
    // The system is declared after the engine and so is destroyed before it. Removing it here
    // keeps the engine from holding a pointer to a dead system.
    ~ModelLoaderTest() override {
        engine.removeSystem(&system);
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }
    // Static because it runs as a member initialiser, before the engine exists. If mkdtemp fails,
    // it returns a fixed folder name instead.
    static std::filesystem::path scratch() {
        std::string pattern = (std::filesystem::temp_directory_path() / "fencing-model-XXXXXX").string();
        char* made = mkdtemp(pattern.data());
        return made ? std::filesystem::path(made) : std::filesystem::temp_directory_path() / "fencing-model";
    }
    static engine::EngineConfig config(const std::filesystem::path& r) {
        engine::EngineConfig c;
        c.resourcesRoot = r;
        return c;
    }

    // The order of these members matters: the engine's configuration reads root, which must be
    // initialised first.
    std::filesystem::path root = scratch();
    engine::Engine engine{config(root)};
    engine::AnimationSystem system;
};

TEST_F(ModelLoaderTest, BuildsNamedNodeObjectsRenderersAndClips) {
    // The returned object takes its name from the last part of the path, and the model's root node
    // hangs below it.
    GameObject* model = ModelLoader::instantiate("Models/Tiny", nullptr);
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->name(), "Tiny");
    GameObject* bip = model->findChild("Bip001");
    GameObject* blade = model->findChild("Bip001/Bone001");
    GameObject* point = model->findChild("Bip001/Bone001/Point_1");
    ASSERT_TRUE(bip && blade && point);
    EXPECT_FLOAT_EQ(bip->transform().localPosition().y, 1.f);
    EXPECT_FLOAT_EQ(point->transform().position().x, 0.5f);

    GameObject* body = model->findChild("Bip001/Body");
    ASSERT_NE(body, nullptr);
    auto* skinned = body->getComponent<engine::SkinnedMeshRenderer>();
    ASSERT_NE(skinned, nullptr);
    ASSERT_EQ(skinned->bones.size(), 2u);
    // Bones must be the instance's own objects, in the order of the skin's joints.
    EXPECT_EQ(skinned->bones[0].get(), bip);
    EXPECT_EQ(skinned->bones[1].get(), blade);
    ASSERT_TRUE(skinned->mesh);
    EXPECT_EQ(skinned->mesh->vertexCount(), 3u);
    EXPECT_TRUE(skinned->mesh->isSkinned());
    ASSERT_EQ(skinned->materials.size(), 1u);
    EXPECT_EQ(skinned->materials[0]->name(), "Cloth");
    EXPECT_EQ(skinned->materials[0]->color, glm::vec4(1, 0, 0, 1));

    auto* player = model->getComponent<Animation>();
    ASSERT_NE(player, nullptr);
    ASSERT_EQ(player->clipCount(), 2u);
    ASSERT_NE(player->state("Idle"), nullptr);
    EXPECT_EQ(player->state("Idle")->wrapMode(), engine::WrapMode::Loop);
    EXPECT_FLOAT_EQ(player->state("Idle")->length(), 1.f);
    ASSERT_EQ(player->state("Idle")->clip().events().size(), 1u);
    EXPECT_EQ(player->state("Idle")->clip().events()[0].function, "PlayAttackEffect");
    EXPECT_EQ(player->state("Hit")->wrapMode(), engine::WrapMode::Once);

    // The clip drives the bone: at 0.25 s of a 0..2 slide over 1 s, x = 0.5.
    std::vector<std::string> params;
    player->addEventReceiver("PlayAttackEffect", [&](const std::string& p) { params.push_back(p); });
    player->play("Idle");
    (*player)["Idle"]->time = 0.25f;
    // Poses the bones at the time just set, without running a frame.
    player->sample();
    EXPECT_NEAR(blade->transform().localPosition().x, 0.5f, 1e-5f);
    // Takes the clip from 0.25 to 0.55 s, past the event at 0.5, so the receiver gets "x" exactly
    // once.
    engine.runFrame(0.3f);
    EXPECT_EQ(params, (std::vector<std::string>{"x"}));

    // Stepped rotation: the turn appears at 0.5 s, not before.
    player->play("Hit");
    (*player)["Hit"]->time = 0.4f;
    // Blending between the keys would give 72 degrees here, since 0.4 is four fifths of the way to
    // 0.5. An angle near 0 shows that the step is kept.
    player->sample();
    EXPECT_NEAR(glm::angle(blade->transform().localRotation()), 0.f, 1e-4f);
    (*player)["Hit"]->time = 0.5f;
    player->sample();
    EXPECT_NEAR(glm::degrees(glm::angle(blade->transform().localRotation())), 90.f, 1e-2f);
}

TEST_F(ModelLoaderTest, ParsedModelIsSharedBetweenInstances) {
    GameObject* a = ModelLoader::instantiate("Models/Tiny", nullptr);
    GameObject* b = ModelLoader::instantiate("Models/Tiny", nullptr);
    ASSERT_TRUE(a && b);
    auto* ma = a->findChild("Bip001/Body")->getComponent<engine::SkinnedMeshRenderer>();
    auto* mb = b->findChild("Bip001/Body")->getComponent<engine::SkinnedMeshRenderer>();
    // Compares the pointers themselves: both instances must use one mesh and one material, not
    // equal copies.
    EXPECT_EQ(ma->mesh, mb->mesh);
    EXPECT_EQ(ma->materials[0], mb->materials[0]);
    EXPECT_EQ(&a->getComponent<Animation>()->state("Idle")->clip(),
              &b->getComponent<Animation>()->state("Idle")->clip());
    // But each instance animates its own bones.
    a->getComponent<Animation>()->play("Idle");
    // Sets the time in the first instance's state alone. Its bone moves to x = 1, while the
    // second, which plays nothing, stays at 0 although the clip is the same object.
    a->getComponent<Animation>()->state("Idle")->time = 0.5f;
    a->getComponent<Animation>()->sample();
    EXPECT_NEAR(a->findChild("Bip001/Bone001")->transform().localPosition().x, 1.f, 1e-5f);
    EXPECT_FLOAT_EQ(b->findChild("Bip001/Bone001")->transform().localPosition().x, 0.f);
}

TEST_F(ModelLoaderTest, ParsedModelOutlivesTheReleaseOfUnusedAssets) {
    // A scene switch releases what nothing holds; the model is not parsed again after it,
    // while another asset that nothing holds does go.
    const engine::ModelAsset* first = ModelLoader::load("Models/Tiny").get();
    ASSERT_NE(first, nullptr);
    auto& resources = engine::Resources::current();
    // The cache is the only owner of this entry, so unloadUnused must drop it and the count must
    // fall.
    resources.add("Scratch", std::make_shared<int>(1));
    const std::size_t before = resources.cachedCount();
    resources.unloadUnused();
    EXPECT_EQ(ModelLoader::load("Models/Tiny").get(), first);
    EXPECT_LT(resources.cachedCount(), before);
}

TEST_F(ModelLoaderTest, ModelComponentInASceneFileFillsItsObject) {
    engine::ObjectBuilder builder(engine.world(), "test scene");
    GameObject* fencer = builder.build(json::parse(R"({"name": "Enemy", "tag": "Enemy",
        "components": [{"type": "Model", "model": "Models/Tiny"}]})"),
                                       nullptr);
    ASSERT_NE(fencer, nullptr);
    // The model's nodes sit directly under the object from the scene file, with no "Tiny" object
    // between them, and the Animation is on that object too.
    EXPECT_NE(fencer->findChild("Bip001/Bone001/Point_1"), nullptr);
    ASSERT_NE(fencer->getComponent<Animation>(), nullptr);
    EXPECT_EQ(fencer->getComponent<Animation>()->clipCount(), 2u);
}

// Covers a missing file, JSON that doesn't parse and a path that leads out of the resources
// folder. Each must give null and not throw.
TEST_F(ModelLoaderTest, MissingOrBrokenModelsGiveNothingWithoutCrashing) {
    EXPECT_EQ(ModelLoader::instantiate("Models/Nowhere", nullptr), nullptr);
    EXPECT_EQ(ModelLoader::instantiate("Models/Broken", nullptr), nullptr);
    EXPECT_EQ(ModelLoader::instantiate("../outside", nullptr), nullptr);
}

// The generated fencer, when this build has made it.
TEST(FencerModelTest, HasTheBonesAndPointsTheGameLooksFor) {
    std::filesystem::path resources = FENCING_TEST_RESOURCES;
    if (!std::filesystem::exists(resources / "Models" / "Fencer.gltf"))
        GTEST_SKIP() << "no generated fencer model";
    engine::EngineConfig c;
    c.resourcesRoot = resources;
    // No animation system is added, because the test only looks up objects and clips and plays
    // nothing.
    engine::Engine eng(c);
    GameObject* fencer = ModelLoader::instantiate("Models/Fencer", nullptr);
    ASSERT_NE(fencer, nullptr);
    // Searched by name at any depth, so the test doesn't depend on how the bones are nested.
    for (const char* name : {"Bip001", "Bone001", "Bone002", "Bone003", "Point_1", "Point_2"})
        EXPECT_NE(fencer->findDescendant(name), nullptr) << name;
    auto* player = fencer->getComponent<Animation>();
    ASSERT_NE(player, nullptr);
    for (const char* clip : {"Idle", "MoveSmall", "MoveBig", "AttackSmall", "BeAttacked"})
        EXPECT_NE(player->state(clip), nullptr) << clip;
}

} // namespace

TEST_F(ModelLoaderTest, AModelReadsNothingOutsideTheResourcesAndRefusesDeepNesting) {
    // A file beside the resources folder, which a buffer's "uri" climbs out to.
    const std::filesystem::path secret = root.parent_path() / (root.filename().string() + "-secret.bin");
    // Exactly the 16 bytes that the buffer claims, so its length gives no ground for refusal and
    // only its place does.
    std::ofstream(secret, std::ios::binary) << "0123456789abcdef";
    // The model lies in Models, so the first ".." reaches the resources root and the second its
    // parent, where the file is.
    const std::string climb = "../../" + secret.filename().string();
    std::ofstream(root / "Models" / "Escape.gltf")
        << R"({"asset": {"version": "2.0"}, "buffers": [{"uri": ")" << climb << R"(", "byteLength": 16}]})";
    // Well-formed JSON apart from its depth of 200000 arrays. A parser that calls itself once per
    // level could run out of stack on it.
    std::ofstream(root / "Models" / "Deep.gltf")
        << R"({"asset": {"version": "2.0"}, "extras": )" << std::string(200000, '[')
        << std::string(200000, ']') << "}";
    std::vector<std::string> errors;
    // The callback refers to the local vector, so it is removed before the test returns.
    const int cb = engine::Log::addCallback([&](const std::string& m, const std::string&, engine::LogKind k) {
        if (k == engine::LogKind::Error) errors.push_back(m);
    });
    // Quiet covers only the loads that are meant to fail. The callback still has to receive their
    // messages, as the checks below read them.
    engine::Log::setQuiet(true);
    EXPECT_EQ(ModelLoader::instantiate("Models/Escape", nullptr), nullptr);
    EXPECT_EQ(ModelLoader::instantiate("Models/Deep", nullptr), nullptr);
    // The stream is closed at once, leaving a file of zero bytes.
    std::ofstream(root / "Models" / "Empty.glb", std::ios::binary); // the reader threw on it
    EXPECT_EQ(ModelLoader::instantiate("Models/Empty", nullptr), nullptr);
    engine::Log::setQuiet(false);
    engine::Log::removeCallback(cb);
    // It lies beside root, out of reach of the clean-up in the destructor.
    std::filesystem::remove(secret);
    // Looks through all the errors, so the checks depend on neither their number nor their order.
    auto logged = [&](const std::string& text) {
        return std::any_of(errors.begin(), errors.end(),
                           [&](const std::string& e) { return e.find(text) != std::string::npos; });
    };
    EXPECT_TRUE(logged("lies outside the resources folder")) << ::testing::PrintToString(errors);
    EXPECT_TRUE(logged("Deep.gltf cannot be read: its JSON is nested")) << ::testing::PrintToString(errors);
}
