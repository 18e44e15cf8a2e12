#include "tests/ui/UITestWorld.h"

#include "engine/ui/UIBoxCollider.h"
#include "engine/ui/UIEventListener.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UIToggle.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {
// A 100x100 button at a virtual position, recording its events as "name:event".
GameObject& button(UITestWorld& w, const std::string& name, glm::vec2 at, std::vector<std::string>& log,
                   GameObject* parent = nullptr, int depth = 0) {
    GameObject& g = w.object(name, at, parent);
    auto* s = g.addComponent<UISprite>();
    s->setDimensions(100.f, 100.f);
    s->setDepth(depth);
    g.addComponent<UIBoxCollider>();
    auto& l = UIEventListener::get(g);
    l.onPress.push_back(
        [&log, name](GameObject&, bool down) { log.push_back(name + (down ? ":down" : ":up")); });
    l.onClick.push_back([&log, name](GameObject&) { log.push_back(name + ":click"); });
    return g;
}
} // namespace

TEST(UIHitTest, TopMostColliderByPanelDepthThenWidgetDepthThenLaterSibling) {
    UITestWorld w;
    std::vector<std::string> log;
    auto& low = w.object("LowPanel");
    low.addComponent<UIPanel>()->setDepth(1);
    auto& high = w.object("HighPanel");
    high.addComponent<UIPanel>()->setDepth(2);

    button(w, "Deep", {0, 0}, log, &low, 50); // deepest widget, lower panel
    GameObject& a = button(w, "A", {0, 0}, log, &high, 1);
    GameObject& b = button(w, "B", {30, 0}, log, &high, 1); // later sibling, same depth
    GameObject& c = button(w, "C", {-30, 0}, log, &high, 0);
    (void)c;
    glm::vec2 centre = w.screen({0, 0});
    EXPECT_EQ(w.ui().raycast(centre), &b);
    auto all = w.ui().collidersAt(centre);
    ASSERT_EQ(all.size(), 4u);
    EXPECT_EQ(&all[1]->gameObject(), &a);
    EXPECT_EQ(all[2]->gameObject().name(), "C");
    EXPECT_EQ(all[3]->gameObject().name(), "Deep");

    // Inactive objects and disabled colliders do not count.
    b.setActive(false);
    EXPECT_EQ(w.ui().raycast(centre), &a);
    a.getComponent<UIBoxCollider>()->setEnabled(false);
    EXPECT_EQ(w.ui().raycast(centre)->name(), "C");
    // Outside every box.
    EXPECT_EQ(w.ui().raycast(w.screen({300, 300})), nullptr);

    // The hovered object follows the mouse.
    w.move(w.screen({-70, 0}));
    w.step();
    ASSERT_NE(w.ui().hoveredObject(), nullptr);
    EXPECT_EQ(w.ui().hoveredObject()->name(), "C");
    w.move(w.screen({300, 300}));
    w.step();
    EXPECT_EQ(w.ui().hoveredObject(), nullptr);
}

TEST(UIHitTest, ClippedPanelsOnlyReactInsideTheirClipRegion) {
    UITestWorld w;
    std::vector<std::string> log;
    auto& list = w.object("List");
    auto* p = list.addComponent<UIPanel>();
    p->setClipping(UIPanel::Clipping::Rect);
    p->setClipRect({0.f, 0.f, 200.f, 100.f});
    GameObject& row = button(w, "Row", {0, 80}, log, &list); // half outside the clip region
    EXPECT_EQ(w.ui().raycast(w.screen({0, 40})), &row);
    EXPECT_EQ(w.ui().raycast(w.screen({0, 70})), nullptr);
}

TEST(UIHitTest, OnlyThePartOfAWidgetInsideTheWindowCanBeHit) {
    UITestWorld w;
    std::vector<std::string> log;
    // One button straddles the right edge of the window, another lies wholly past it.
    const float perPixel = w.screen({1, 0}).x - w.screen({0, 0}).x;
    const float edge = (static_cast<float>(Screen::width()) - w.screen({0, 0}).x) / perPixel;
    GameObject& edgeButton = button(w, "Edge", {edge, 0}, log);
    button(w, "Outside", {edge + 200.f, 0}, log);
    const float y = w.screen({0, 0}).y;
    const float right = static_cast<float>(Screen::width());
    EXPECT_EQ(w.ui().raycast({right - 10.f, y}), &edgeButton);
    EXPECT_EQ(w.ui().raycast({right, y}), &edgeButton) << "the last pixel is still the window";
    EXPECT_EQ(w.ui().raycast({right + 10.f, y}), nullptr);
    EXPECT_TRUE(w.ui().collidersAt(w.screen({edge + 200.f, 0})).empty());
    EXPECT_EQ(w.ui().raycast({right - 10.f, -5.f}), nullptr) << "below the window";
    // A press and release past the edge (a drag that left the window) reach nothing.
    w.press(w.screen({edge + 200.f, 0}));
    w.release(w.screen({edge + 200.f, 0}));
    w.press({right + 10.f, y});
    w.release({right + 10.f, y});
    w.step();
    EXPECT_TRUE(log.empty());
}

TEST(UIEvents, PressReleaseClickOrderAndClickOnlyOverThePressedWidget) {
    UITestWorld w;
    std::vector<std::string> log;
    button(w, "A", {-100, 0}, log);
    button(w, "B", {100, 0}, log);
    glm::vec2 a = w.screen({-100, 0}), b = w.screen({100, 0});

    w.press(a);
    w.step();
    EXPECT_EQ(log, (std::vector<std::string>{"A:down"}));
    EXPECT_EQ(w.ui().pressedObject()->name(), "A");
    w.release(a);
    w.step();
    EXPECT_EQ(log, (std::vector<std::string>{"A:down", "A:up", "A:click"}));

    // Released over another widget: the release goes to the pressed one, and no click.
    log.clear();
    w.press(a);
    w.move(b);
    w.release(b);
    w.step(); // all within one frame
    EXPECT_EQ(log, (std::vector<std::string>{"A:down", "A:up"}));

    // Pressed on nothing: nothing at all.
    log.clear();
    w.press(w.screen({0, 300}));
    w.release(b);
    w.step();
    EXPECT_TRUE(log.empty());

    // Touches work the same; the hovered object is what the finger is on.
    w.engine().input().pushTouch(3, TouchPhase::Began, b);
    w.step();
    EXPECT_EQ(w.ui().hoveredObject()->name(), "B");
    w.engine().input().pushTouch(3, TouchPhase::Ended, b);
    w.step();
    EXPECT_EQ(log, (std::vector<std::string>{"B:down", "B:up", "B:click"}));
}

TEST(UIEvents, ListenersRunInTheOrderAddedAndMayReplaceThemselves) {
    UITestWorld w;
    std::vector<std::string> log;
    GameObject& g = button(w, "A", {0, 0}, log);
    auto& l = UIEventListener::get(g);
    EXPECT_EQ(&UIEventListener::get(g), &l); // one listener per object
    l.onClick.push_back([&](GameObject&) {
        log.push_back("second");
        // Replace every click handler: takes effect from the next click.
        l.onClick.clear();
        l.onClick.push_back([&](GameObject&) { log.push_back("replacement"); });
    });
    l.onClick.push_back([&](GameObject&) { log.push_back("third"); });
    glm::vec2 p = w.screen({0, 0});
    w.press(p);
    w.release(p);
    w.step();
    EXPECT_EQ(log, (std::vector<std::string>{"A:down", "A:up", "A:click", "second", "third"}));
    log.clear();
    w.press(p);
    w.release(p);
    w.step();
    EXPECT_EQ(log, (std::vector<std::string>{"A:down", "A:up", "replacement"}));
}

TEST(UIEvents, KeysPressAndReleaseObjectsThroughTheSamePath) {
    UITestWorld w;
    std::vector<std::string> log;
    GameObject& g = button(w, "Attack_Button", {0, 0}, log);
    EXPECT_TRUE(w.ui().pressObject(g));
    EXPECT_FALSE(w.ui().pressObject(g)); // already held
    EXPECT_TRUE(w.ui().isHeldByKey(g));
    EXPECT_TRUE(w.ui().releaseObject(g));
    EXPECT_FALSE(w.ui().releaseObject(g)); // not held any more
    EXPECT_EQ(log,
              (std::vector<std::string>{"Attack_Button:down", "Attack_Button:up", "Attack_Button:click"}));

    // A disabled collider or an inactive object cannot be pressed.
    log.clear();
    g.getComponent<UIBoxCollider>()->setEnabled(false);
    EXPECT_FALSE(w.ui().pressObject(g));
    g.getComponent<UIBoxCollider>()->setEnabled(true);
    g.setActive(false);
    EXPECT_FALSE(w.ui().pressObject(g));
    EXPECT_TRUE(log.empty());

    // Held, then hidden: the release still arrives (a held control must let go) but no click.
    g.setActive(true);
    ASSERT_TRUE(w.ui().pressObject(g));
    g.setActive(false);
    EXPECT_TRUE(w.ui().releaseObject(g));
    EXPECT_EQ(log, (std::vector<std::string>{"Attack_Button:down", "Attack_Button:up"}));
}

TEST(UIToggle, GroupsAreExclusiveAndClicksFlipCheckBoxes) {
    UITestWorld w;
    std::vector<std::string> log;
    auto toggle = [&](const std::string& name, glm::vec2 at, int group, bool starts) {
        GameObject& g = button(w, name, at, log);
        auto* t = g.addComponent<UIToggle>();
        t->setGroup(group);
        t->setStartsActive(starts);
        t->onChange.push_back([&log, name](bool v) { log.push_back(name + (v ? "=on" : "=off")); });
        return t;
    };
    UIToggle* on = toggle("On", {-200, 0}, 1, true);
    UIToggle* off = toggle("Off", {0, 0}, 1, false);
    UIToggle* check = toggle("Check", {200, 0}, 0, false);
    w.step();
    EXPECT_TRUE(on->value());
    EXPECT_FALSE(off->value());
    EXPECT_TRUE(log.empty()); // starting values notify nobody
    EXPECT_EQ(UIToggle::activeOfGroup(1), on);

    auto click = [&](glm::vec2 at) {
        w.press(w.screen(at));
        w.release(w.screen(at));
        w.step();
    };
    log.clear();
    click({0, 0});
    EXPECT_FALSE(on->value());
    EXPECT_TRUE(off->value());
    EXPECT_EQ(log, (std::vector<std::string>{"Off:down", "Off:up", "Off:click", "On=off", "Off=on"}));

    log.clear();
    click({0, 0}); // the radio button that is on stays on
    EXPECT_TRUE(off->value());
    EXPECT_EQ(log, (std::vector<std::string>{"Off:down", "Off:up", "Off:click"}));

    click({200, 0});
    EXPECT_TRUE(check->value());
    click({200, 0});
    EXPECT_FALSE(check->value());
    EXPECT_TRUE(off->value()); // other groups untouched

    on->setValue(true, false);
    EXPECT_FALSE(off->value());
}
