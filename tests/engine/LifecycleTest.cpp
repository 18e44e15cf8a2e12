/*
 * Drives a scenario world frame by frame and checks which component hooks run, and when, as
 * objects are destroyed, deactivated and reactivated. RecordingComponent appends its hook names to
 * the list behind recorded(), and the tests read that list back, whole or through count(). The
 * list is static and outlives a test, so SetUp empties it first. Changes are made between calls to
 * h.step(), because destruction takes effect only when a frame ends.
 */
#include "Recorder.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "tests/harness/ScenarioHarness.h"

#include <gtest/gtest.h>

#include <algorithm>

using engine::GameObject;
using engine::Ref;

namespace {

class Lifecycle : public ::testing::Test {
protected:
    void SetUp() override { recorded().clear(); }
    RecordingComponent* add(GameObject* g, const std::string& tag) {
        return g->addComponent<RecordingComponent>(tag);
    }
    // Matches the whole entry, tag included, so "kid.update" is not mixed up with another
    // component's update.
    int count(const std::string& e) const {
        return static_cast<int>(std::count(recorded().begin(), recorded().end(), e));
    }
    ScenarioHarness h;
};

TEST_F(Lifecycle, DestructionIsDeferredToTheFrameEndAndReferencesThenReadEmpty) {
    GameObject* root = h.world().createObject("Root");
    GameObject* kid = h.world().createObject("Kid", &root->transform());
    RecordingComponent* c = add(kid, "kid");
    Ref<GameObject> rootRef(root), kidRef(kid);
    Ref<RecordingComponent> compRef(c);
    h.step();

    h.world().destroy(root);
    // Still there until the frame ends, but no longer found.
    EXPECT_TRUE(kidRef);
    // A Ref still reads as set here, while find() already skips the doomed object and its child.
    EXPECT_TRUE(compRef);
    EXPECT_EQ(h.find("Root"), nullptr);
    EXPECT_EQ(h.find("Root/Kid"), nullptr);
    EXPECT_EQ(count("kid.onDestroy"), 0);
    h.world().destroy(root); // twice is harmless

    h.step();
    EXPECT_FALSE(rootRef);
    EXPECT_FALSE(kidRef);
    EXPECT_FALSE(compRef);
    EXPECT_EQ(compRef.get(), nullptr);
    EXPECT_EQ(count("kid.onDestroy"), 1);
    // One update comes from the step before destroy() and one from the step that carries it out,
    // which makes two.
    EXPECT_EQ(count("kid.onDisable"), 1);
    // It took part in the frame in which it was destroyed, not after.
    EXPECT_EQ(count("kid.update"), 2);
}

TEST_F(Lifecycle, DestroyingAComponentKeepsItsObject) {
    GameObject* g = h.world().createObject("Keeper");
    RecordingComponent* c = add(g, "c");
    Ref<RecordingComponent> ref(c);
    h.step();
    h.world().destroy(c);
    EXPECT_EQ(g->getComponent<RecordingComponent>(), c) << "still attached until the frame ends";
    h.step();
    EXPECT_FALSE(ref);
    EXPECT_EQ(g->getComponent<RecordingComponent>(), nullptr);
    EXPECT_EQ(h.find("Keeper"), g);
}

TEST_F(Lifecycle, DeactivatingAParentDisablesTheSubtreeAndReactivationEnablesIt) {
    GameObject* root = h.world().createObject("Panel");
    GameObject* kid = h.world().createObject("Label", &root->transform());
    GameObject* off = h.world().createObject("Hidden", &root->transform());
    // Switched off before its component is added, so that component has had no chance to wake.
    off->setActive(false);
    add(kid, "kid");
    add(off, "off");
    h.step();
    recorded().clear();

    root->setActive(false);
    EXPECT_FALSE(kid->activeInHierarchy());
    EXPECT_TRUE(kid->activeSelf());
    EXPECT_EQ(h.find("Panel/Label"), nullptr);
    EXPECT_NE(root->findChild("Label"), nullptr) << "a child lookup includes inactive objects";
    h.step(2);
    // Comparing the whole list shows three things at once: onDisable ran once over two frames, no
    // update followed it, and the "off" component, already inactive, recorded nothing.
    EXPECT_EQ(recorded(), (std::vector<std::string>{"kid.onDisable"}));

    recorded().clear();
    root->setActive(true);
    h.step();
    EXPECT_EQ(count("kid.onEnable"), 1);
    EXPECT_EQ(count("kid.start"), 0) << "the first-frame hook runs once in a lifetime";
    EXPECT_EQ(count("kid.update"), 1);
    EXPECT_EQ(count("off.awake"), 0) << "a child inactive by itself stays asleep";
}

} // namespace
