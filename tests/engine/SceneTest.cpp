/*
 * Checks scene loading, scene switching and template instantiation against JSON files in a
 * temporary resources folder. The fixture writes the files, then builds a harness on that folder;
 * tests load scenes by name or from a function, step frames and look at the world, the log and the
 * load operation. Configured records what had reached it when its creation hook ran, and Switcher
 * asks for a load in the middle of a frame. The last test brings its own files to check that
 * extreme nesting is refused.
 */
#include "engine/core/AsyncOperation.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/World.h"
#include "engine/resources/Resources.h"
#include "tests/harness/ScenarioHarness.h"
#include "tests/harness/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

using engine::GameObject;

namespace {

// Reads its scene data and notes whether that happened before its creation hook.
class Configured : public engine::Component {
public:
    float speed = 0.f;
    std::string label;
    bool configuredBeforeAwake = false;
    bool sawSibling = false; // its child, made from the same data
    void declareFields(engine::SceneFields& f) override {
        f.add("speed", speed, -1.f);
        f.add("label", label, std::string("none"));
    }
    void awake() override {
        // The member starts at 0 and the declared default is -1, so any non-zero value, from the
        // file or the default, shows that the fields were filled first.
        configuredBeforeAwake = speed != 0.f;
        // The whole tree exists when creation hooks run.
        sawSibling = transform().find("Blade") != nullptr;
    }
};

// Asks for a scene switch from its update and records which scene the later phases of
// that frame saw.
class Switcher : public engine::Component {
public:
    std::string target;
    // Static, so it also lasts from one test to the next and must be cleared before use.
    static inline std::string sceneInLateUpdate; // read after the switcher is gone
    bool asked = false;
    void update() override {
        // Asks once only, and not at all while no target is set.
        if (asked || target.empty()) return;
        asked = true;
        engine::Engine::instance().scenes().loadScene(target);
    }
    void lateUpdate() override {
        // Keeps the first name seen after the request, so a later frame cannot overwrite it.
        if (asked && sceneInLateUpdate.empty())
            sceneInLateUpdate = engine::World::current()->activeSceneName();
    }
};

class Scenes : public ::testing::Test {
protected:
    // Scene files name the component by this registered text, not by its class name. Registering
    // once per suite puts it in place before any fixture loads a file.
    static void SetUpTestSuite() { engine::ComponentRegistry::instance().add<Configured>("TestConfigured"); }

    Scenes() {
        // The Sword entry lists no components of its own, so whatever it carries comes from its
        // template.
        res.write("Scenes/FromFile.json", R"({"objects": [
            {"name": "Holder", "position": [1, 2, 3], "children": [{"name": "Inner"}]},
            {"name": "Sword", "template": "Sword", "components": []}
        ]})");
        // The Blade child is what Configured looks for in its creation hook.
        res.write("Prefabs/Sword.json", R"({"name": "Sword", "tag": "Weapon", "components": [
            {"type": "TestConfigured", "speed": 2.5, "label": "sabre"}],
            "children": [{"name": "Blade"}]})");
        // Valid JSON, but with a number where the list of objects belongs, so it fails as a scene
        // and not as text.
        res.write("Scenes/Broken.json", R"({"objects": 12})");
        // Mistyped fields on a nested object, in a template and in a template's override.
        res.write("Scenes/Typos.json", R"({"objects": [
            {"name": "UI Root", "children": [{"name": "Upper_Panel", "children": [
                {"name": "Pause_Button", "components": [{"type": "TestConfigured", "speeed": 2, "label": "ok"}]}]}]},
            {"name": "Guard", "template": "Guard", "postion": [1, 0, 0],
             "components": [{"type": "TestConfigured", "lable": "x", "enabled": false}]}
        ]})");
        res.write("Prefabs/Guard.json", R"({"name": "Guard", "children": [
            {"name": "Hilt", "components": [{"type": "TestConfigured", "speed": "fast"}]}]})");
        // Broken is listed, so asking for it gets as far as its file, unlike a name that is not
        // known at all.
        res.write("Scenes/index.json", R"({"scenes": ["FromFile", "Broken", "Typos"]})");
        ScenarioHarness::Options options;
        options.resourcesRoot = res.path();
        harness = std::make_unique<ScenarioHarness>(options);
    }
    ScenarioHarness& h() { return *harness; }

    // Declared before the harness and so destroyed after it: the folder exists for as long as the
    // harness does.
    TempFolder res{"fencing-res"};
    // Held by pointer because the options need the folder's path, which is set in the constructor
    // body after the files are written.
    std::unique_ptr<ScenarioHarness> harness;
};

TEST_F(Scenes, ASwitchAskedForInUpdateHappensWhenTheFrameEnds) {
    h().loadScene("A", [] {
        engine::World::current()->createObject("OldThing");
        engine::World::current()->createObject("Switch")->addComponent<Switcher>()->target = "B";
    });
    h().registerScene("B", [] { engine::World::current()->createObject("NewThing"); });
    Switcher::sceneInLateUpdate.clear();
    // The reference turns false once its component is destroyed, where a raw pointer would dangle.
    engine::Ref<Switcher> ref(h().component<Switcher>("Switch"));
    ASSERT_TRUE(ref);
    // A single step covers the request in update, lateUpdate still in scene A, and the switch to B
    // at the end of the frame.
    h().step();
    EXPECT_EQ(Switcher::sceneInLateUpdate, "A");
    EXPECT_EQ(h().activeSceneName(), "B");
    EXPECT_FALSE(ref);
    EXPECT_EQ(h().find("OldThing"), nullptr);
    EXPECT_NE(h().find("NewThing"), nullptr);
}

TEST_F(Scenes, ObjectsMarkedToSurviveOutliveSceneChanges) {
    h().loadScene("A", [] {
        GameObject* keep = engine::World::current()->createObject("Keeper");
        // Only the parent is marked below; the child has to survive through its place under it.
        engine::World::current()->createObject("Child", &keep->transform());
        engine::World::current()->dontDestroyOnLoad(keep);
        engine::World::current()->createObject("Gone");
    });
    // B builds nothing, so whatever is found afterwards was carried over from A.
    h().loadScene("B", [] {});
    EXPECT_NE(h().find("Keeper/Child"), nullptr);
    EXPECT_EQ(h().find("Gone"), nullptr);
}

TEST_F(Scenes, ABackgroundLoadSwitchesInALaterFrameAndSignalsCompletion) {
    h().loadScene("A", [] { engine::World::current()->createObject("OldThing"); });
    auto op = h().engine().scenes().loadSceneAsync("FromFile");
    int completions = 0;
    bool sawNewScene = false;
    op->onCompleted([&](engine::AsyncOperation& o) {
        ++completions;
        // Looks the new object up inside the handler, which shows that the scene is already in
        // place when completion is signalled.
        sawNewScene = !o.failed() && engine::World::current()->find("Holder/Inner") != nullptr;
    });
    EXPECT_FALSE(op->isDone());
    h().step();
    // The limit of 10 frames makes a load that never ends fail the test instead of hanging it.
    ASSERT_TRUE(h().stepUntil([&] { return op->isDone(); }, 10));
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(sawNewScene);
    EXPECT_FALSE(op->failed());
    EXPECT_FLOAT_EQ(op->progress(), 1.f);
    EXPECT_EQ(h().activeSceneName(), "FromFile");
    EXPECT_EQ(h().find("OldThing"), nullptr);
    // A handler added after completion runs at once.
    op->onCompleted([&](engine::AsyncOperation&) { ++completions; });
    EXPECT_EQ(completions, 2);
}

TEST_F(Scenes, FailedLoadsAreReportedAndLeaveTheSceneAsItWas) {
    h().loadScene("A", [] { engine::World::current()->createObject("Stay"); });
    // Drops earlier messages, so the matches below come from these loads.
    h().clearLog();
    auto missing = h().engine().scenes().loadSceneAsync("NoSuchScene");
    // An unknown name fails within the call, before any frame is stepped.
    EXPECT_TRUE(missing->isDone());
    EXPECT_TRUE(missing->failed());
    EXPECT_TRUE(h().logContains("NoSuchScene"));

    auto broken = h().engine().scenes().loadSceneAsync("Broken");
    // This load fails only after it has begun, so frames must pass before the result is checked.
    h().step(3);
    EXPECT_TRUE(broken->failed());
    EXPECT_TRUE(h().logContains("Broken.json"));
    EXPECT_NE(h().find("Stay"), nullptr);
    EXPECT_EQ(h().activeSceneName(), "A");
}

TEST_F(Scenes, ABackgroundLoadReplacedByAnotherStillSignalsItsEnd) {
    // Whoever waits on the first load (a routine waiting until it is done) must not wait
    // forever: the replaced load ends as failed.
    h().registerScene("B", [] {});
    auto first = h().engine().scenes().loadSceneAsync("FromFile");
    // Asked for before any step, so the first load has had no frame in which to switch.
    auto second = h().engine().scenes().loadSceneAsync("B");
    h().step(3);
    EXPECT_TRUE(second->isDone());
    EXPECT_EQ(h().activeSceneName(), "B");
    EXPECT_TRUE(first->isDone()) << "the replaced load never reports its end";
    EXPECT_TRUE(first->failed());
}

TEST_F(Scenes, TemplatesInstantiateWithTheirComponentsConfiguredFromData) {
    ASSERT_TRUE(h().loadScene("FromFile"));
    GameObject* holder = h().find("Holder");
    ASSERT_NE(holder, nullptr);
    // The file's position is taken relative to the parent; Holder has none.
    EXPECT_EQ(holder->transform().localPosition(), glm::vec3(1, 2, 3));

    // Placed by the scene file.
    auto* fromScene = h().component<Configured>("Sword");
    ASSERT_NE(fromScene, nullptr);
    // The scene entry gives no tag, so this one can only come from the template.
    EXPECT_EQ(fromScene->gameObject().tag(), "Weapon");

    // Instantiated by code under a parent.
    auto tpl = engine::Resources::current().loadTemplate("Sword");
    ASSERT_NE(tpl, nullptr);
    EXPECT_EQ(engine::Resources::current().loadTemplate("Sword"), tpl) << "loads are cached and shared";
    GameObject* copy = tpl->instantiate(&holder->transform());
    ASSERT_NE(copy, nullptr);
    auto* c = copy->getComponent<Configured>();
    ASSERT_NE(c, nullptr);
    // Both ways of creating the object must give the same result, including the order of filling,
    // building the tree and running creation hooks.
    for (Configured* x : {fromScene, c}) {
        EXPECT_FLOAT_EQ(x->speed, 2.5f);
        EXPECT_EQ(x->label, "sabre");
        EXPECT_TRUE(x->configuredBeforeAwake);
        EXPECT_TRUE(x->sawSibling);
    }
    // The scene's own Sword stands at the root, so the path through Holder leads to the copy's
    // Blade.
    EXPECT_EQ(h().find("Holder/Sword/Blade"), &copy->transform().find("Blade")->gameObject());
    EXPECT_EQ(engine::Resources::current().loadTemplate("NoSuchTemplate"), nullptr);
}

// The problems of the Typos scene: file, the object's path within that file, component
// and field.
const char* const kTypos[] = {
    "Scenes/Typos.json: object 'UI Root/Upper_Panel/Pause_Button', component TestConfigured: field 'speeed': "
    "unknown field",
    "Prefabs/Guard.json: object 'Guard/Hilt', component TestConfigured: field 'speed': expects a number",
    "Scenes/Typos.json: object 'Guard': field 'postion': unknown field",
    "Scenes/Typos.json: object 'Guard', component TestConfigured: field 'lable': unknown field",
};

TEST_F(Scenes, MistypedFieldsAreLoggedWithFileObjectPathAndFieldAndTheRestStillLoads) {
    h().clearLog();
    ASSERT_TRUE(h().loadScene("Typos"));
    for (const char* problem : kTypos)
        EXPECT_TRUE(h().logContains(problem)) << problem;
    auto* button = h().component<Configured>("UI Root/Upper_Panel/Pause_Button");
    ASSERT_NE(button, nullptr);
    // The value 2 was written under a misspelled name and is not carried over to speed.
    EXPECT_FLOAT_EQ(button->speed, -1.f) << "the declared default stands";
    EXPECT_EQ(button->label, "ok");
    auto* hilt = h().component<Configured>("Guard/Hilt");
    ASSERT_NE(hilt, nullptr);
    // Here the name is right but the value is a text, which also leaves the default.
    EXPECT_FLOAT_EQ(hilt->speed, -1.f);
    // The template's root has no component of its own; this one is added by the scene entry that
    // uses the template.
    auto* guard = h().component<Configured>("Guard");
    ASSERT_NE(guard, nullptr);
    EXPECT_FALSE(guard->enabled()) << "\"enabled\": false disables the component";
}

TEST_F(Scenes, CheckingTheFilesFindsTheSameProblemsWithoutBuildingAnything) {
    h().loadScene("A", [] {});
    // Taken after the load, so it counts what the world holds just before the check.
    const std::size_t before = engine::World::current()->objectCount();
    auto problems = engine::SceneLoader::checkFiles();
    EXPECT_EQ(engine::World::current()->objectCount(), before);
    // Counts the matches instead of only finding one, so a problem reported twice fails the test.
    auto mentions = [&](const std::string& text) {
        return std::count_if(problems.begin(), problems.end(),
                             [&](const std::string& p) { return p.find(text) != std::string::npos; });
    };
    for (const char* problem : kTypos)
        EXPECT_EQ(mentions(problem), 1) << problem;
    // Together with the four typos this makes five problems in total.
    EXPECT_EQ(mentions("Broken.json"), 1) << "a scene that cannot be read is a problem too";
    // The template is checked once, as its own file, not again for each scene using it.
    EXPECT_EQ(problems.size(), std::size(kTypos) + 1);
}

} // namespace

TEST(HostileFiles, DeeplyNestedScenesAndTemplatesAreRefusedNamingTheFile) {
    // Objects inside objects, far deeper than any scene: building them would exhaust the stack.
    std::string nested;
    // Each level opens an object and a list and is closed by its own pair below, so the text stays
    // well formed and depth is its only fault. With the core there are 20001 objects.
    constexpr int kDepth = 20000;
    for (int i = 0; i < kDepth; ++i)
        nested += R"({"name": "Box", "children": [)";
    nested += R"({"name": "Core"})";
    for (int i = 0; i < kDepth; ++i)
        nested += "]}";
    TempFolder res{"fencing-deep"};
    res.write("Scenes/Deep.json", R"({"objects": [)" + nested + "]}");
    // The same tree is used as a template, so both ways of reading a file meet the depth.
    res.write("Prefabs/Deep.json", nested);
    res.write("Scenes/index.json", R"({"scenes": ["Deep"]})");
    ScenarioHarness::Options options;
    options.resourcesRoot = res.path();
    ScenarioHarness h(options);
    // Gives the failed load a scene that it could wrongly replace.
    h.loadScene("Stay", [] { engine::World::current()->createObject("Kept"); });
    EXPECT_TRUE(h.engine().scenes().unplayable().empty());
    EXPECT_FALSE(h.engine().scenes().loadScene("NoSuchScene"));
    EXPECT_TRUE(h.engine().scenes().unplayable().empty()) << "an unknown name is not a broken file";

    // Reports failure through its return value, so no step is needed before the checks.
    EXPECT_FALSE(h.engine().scenes().loadSceneImmediately("Deep"));
    EXPECT_NE(h.engine().scenes().unplayable().find("Deep.json"), std::string::npos)
        << h.engine().scenes().unplayable();
    EXPECT_NE(h.engine().scenes().unplayable().find("nested"), std::string::npos);
    EXPECT_NE(h.find("Kept"), nullptr) << "the scene stays as it was";
    // A template that is refused gives null, just like one that does not exist.
    EXPECT_EQ(engine::Resources::current().loadTemplate("Deep"), nullptr);
    EXPECT_TRUE(h.logContains("Prefabs/Deep.json is not a valid JSON object (nested"));
}
