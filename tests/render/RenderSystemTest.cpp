/*
 * Exercises the render system without a window: frame running, GUI labels, components built from
 * scene JSON, and preparing ahead during scene switches. Each test starts from the fixture's fresh
 * engine and drives it with fixed steps of 1/60 s. Render systems are created by the tests and
 * only lent to the engine, so they are removed from it before they are destroyed.
 */
#include "RenderTestEnv.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/ObjectBuilder.h"
#include "engine/render/Camera.h"
#include "engine/render/Gui.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"

using namespace engine;

TEST_F(RenderTest, HeadlessRenderSystemRunsFramesAndDrawsNothing) {
    auto rs = RenderSystem::createHeadless();
    ASSERT_TRUE(rs->headless());
    EXPECT_EQ(RenderSystem::current(), rs.get());
    engine_->addSystem(rs.get());
    bool uiCalled = false;
    rs->setUIDrawCallback([&] { uiCalled = true; });
    auto* cam = world().createObject("Main Camera");
    cam->setTag("MainCamera");
    cam->addComponent<Camera>();
    // With a camera and a visible cube in the world, the zero counts below come from the backend
    // and not from an empty scene.
    world().createObject("Box")->addComponent<MeshRenderer>()->mesh = Mesh::primitive("cube");
    for (int i = 0; i < 5; ++i)
        engine_->runFrame(1.f / 60.f);
    EXPECT_FALSE(uiCalled);
    EXPECT_EQ(rs->framesDrawn(), 0);
    EXPECT_EQ(rs->lastDrawCalls(), 0u);
    // The screenshot is expected to fail, so its log output is silenced for this one call.
    Log::setQuiet(true);
    EXPECT_FALSE(rs->saveScreenshot(root_ / "shot.png"));
    Log::setQuiet(false);
    EXPECT_FALSE(std::filesystem::exists(root_ / "shot.png"));
    // The engine holds a plain pointer and is torn down after the test body, so the system must be
    // taken out before reset() destroys it.
    engine_->removeSystem(rs.get());
    rs.reset();
    EXPECT_EQ(RenderSystem::current(), nullptr);
}

TEST_F(RenderTest, GuiLabelsLiveForOneFrame) {
    // Adds one label in each GUI phase, so the number of labels kept shows whether old frames were
    // cleared.
    class Overlay : public Component {
    public:
        void onGUI() override { Gui::label({10, 10, 200, 20}, "fps 60", glm::vec4(1), 12); }
    };
    world().createObject("Overlay")->addComponent<Overlay>();
    engine_->runFrame(1.f / 60.f);
    // Nothing drew them; the next frame's labels replace them instead of piling up.
    for (int i = 0; i < 10; ++i)
        engine_->runFrame(1.f / 60.f);
    Gui::label({0, 0, 10, 10}, "late", glm::vec4(1));
    // One label from the last of the eleven frames plus the late one; without clearing there would
    // be twelve.
    EXPECT_EQ(Gui::labels().size(), 2u);
    // A rectangle of zero width has no room for text and adds nothing to the list.
    Gui::label({0, 0, 0, 10}, "no room", glm::vec4(1));
    EXPECT_EQ(Gui::labels().size(), 2u);
}

TEST_F(RenderTest, SceneFilesBuildRenderComponents) {
    for (const char* t :
         {"MeshRenderer", "SkinnedMeshRenderer", "Camera", "Light", "RenderSettings", "ParticleSystem"})
        EXPECT_TRUE(ComponentRegistry::instance().has(t)) << t;
    // The file has to exist before the scene is built. The scene refers to it as
    // Materials/EnemyLamp, without the extension.
    write("Materials/EnemyLamp.json", R"({"shader":"unlit","_TintColor":[1,0,0,1]})");
    auto node = nlohmann::json::parse(R"({
      "name": "Arena", "children": [
        {"name": "Sun", "rotation": [50, 0, 0], "components": [{"type": "Light", "color": [1, 0.9, 0.8], "intensity": 0.7}]},
        {"name": "Env", "components": [{"type": "RenderSettings", "ambient": [0.3, 0.3, 0.35], "fogColor": [0.1, 0.1, 0.1], "fogEnd": 30}]},
        {"name": "Lamp", "components": [{"type": "MeshRenderer", "mesh": "sphere", "materials": ["Materials/EnemyLamp"]}]},
        {"name": "Hit", "components": [{"type": "ParticleSystem", "kind": "sparks", "count": 12}]}
      ]})");
    // A null parent puts Arena at the top of the world, which is why the paths below start with
    // it.
    ObjectBuilder(world(), "test scene").build(node, nullptr);
    auto* light = world().find("Arena/Sun")->getComponent<Light>();
    ASSERT_NE(light, nullptr);
    EXPECT_EQ(Light::main(), light);
    EXPECT_FLOAT_EQ(light->intensity, 0.7f);
    // A pitch of 50 degrees tips the light downwards, so y is -sin(50°), about -0.77.
    EXPECT_NEAR(light->direction().y, -std::sin(glm::radians(50.f)), 1e-4f);
    auto env = RenderSettings::active();
    EXPECT_EQ(env.ambient, glm::vec3(0.3f, 0.3f, 0.35f));
    // The scene gives a fog colour and end but no separate switch, and fog must still be on.
    EXPECT_TRUE(env.fog);
    EXPECT_FLOAT_EQ(env.fogEnd, 30.f);
    auto* lamp = world().find("Arena/Lamp")->getComponent<MeshRenderer>();
    ASSERT_NE(lamp, nullptr);
    EXPECT_EQ(lamp->mesh, Mesh::primitive("sphere"));
    // The colour comes from the material file, so this also proves that the reference was
    // resolved.
    EXPECT_EQ(lamp->material()->tintColor(), glm::vec4(1, 0, 0, 1));
    auto* fx = world().find("Arena/Hit")->getComponent<ParticleSystem>();
    ASSERT_NE(fx, nullptr);
    EXPECT_EQ(fx->kind, ParticleSystem::Kind::Sparks);
    EXPECT_EQ(fx->count, 12);
}

// Shaders for later scenes are built while a switch is under way, except during the
// start-up's switch to its first screen, which should reach the player without them.
TEST_F(RenderTest, ShadersAreBuiltAheadOnlyAfterTheFirstScreen) {
    // The headless backend, but one that says it draws, so the renderer prepares ahead.
    class Counting final : public NullRenderBackend {
    public:
        bool drawsAnything() const override { return true; }
        void prepareAhead() override { ++prepared; }
        int prepared = 0;
    };
    auto owned = std::make_unique<Counting>();
    // Taken before the move, because owned is empty afterwards. The pointer stays valid while rs
    // lives, as rs then owns the backend.
    Counting* backend = owned.get();
    RenderSystem rs(std::move(owned));
    engine_->addSystem(&rs);
    SceneLoader& scenes = engine_->scenes();
    // Empty builders are enough: only the switches between scenes matter here, not what the scenes
    // hold.
    for (const char* name : {"Start", "Menu", "Loading"})
        scenes.registerBuilder(name, [] {});
    ASSERT_TRUE(scenes.loadSceneImmediately("Start"));
    auto frames = [&](int n) {
        for (int i = 0; i < n; ++i)
            engine_->runFrame(1.f / 60.f);
    };
    // The first switch after Start counts as reaching the first screen, so nothing may be prepared
    // during it.
    scenes.loadSceneAsync("Menu");
    frames(3);
    EXPECT_EQ(scenes.activeSceneName(), "Menu");
    EXPECT_EQ(backend->prepared, 0);
    frames(3);
    EXPECT_EQ(backend->prepared, 0); // no switch, nothing to prepare
    // The next switch is an ordinary one and must prepare at least once. The exact number is left
    // open, since it may happen on more than one frame.
    scenes.loadSceneAsync("Loading");
    frames(3);
    EXPECT_EQ(scenes.activeSceneName(), "Loading");
    EXPECT_GE(backend->prepared, 1);
    // rs is a local and dies at the end of this body, before TearDown() destroys the engine that
    // still points to it.
    engine_->removeSystem(&rs);
}
