#include "tests/ui/UITestWorld.h"

#include "engine/input/Input.h"
#include "engine/ui/UIBoxCollider.h"
#include "engine/ui/UIEventListener.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIScrollView.h"
#include "engine/ui/UISprite.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

GameObject& button(UITestWorld& w, const std::string& name, glm::vec2 at, std::vector<std::string>& log,
                   GameObject* parent = nullptr, glm::vec2 size = {100.f, 60.f}) {
    GameObject& g = w.object(name, at, parent);
    g.addComponent<UISprite>()->setDimensions(size.x, size.y);
    g.addComponent<UIBoxCollider>();
    auto& l = UIEventListener::get(g);
    l.onPress.push_back(
        [&log, name](GameObject&, bool down) { log.push_back(name + (down ? ":down" : ":up")); });
    l.onClick.push_back([&log, name](GameObject&) { log.push_back(name + ":click"); });
    return g;
}

void tap(UITestWorld& w, Key k) {
    w.engine().input().pushKey(k, true);
    w.step();
    w.engine().input().pushKey(k, false);
    w.step();
}

// A menu of three buttons: Play (the largest) in the middle, Left and Right beside it, and
// Top above.
struct Menu {
    explicit Menu(UITestWorld& w) {
        play = &button(w, "Play", {0, 0}, log, nullptr, {240.f, 90.f});
        left = &button(w, "Left", {-300, 0}, log);
        right = &button(w, "Right", {300, 3}, log);
        top = &button(w, "Top", {0, 250}, log);
    }
    std::vector<std::string> log;
    GameObject *play, *left, *right, *top;
};

TEST(UINavigator, ArrowsMoveAVisibleFocusAndEnterPressesThroughTheTapPath) {
    UITestWorld w;
    Menu m(w);
    UINavigator& nav = w.ui().navigator();
    w.step();
    EXPECT_EQ(nav.focused(), nullptr);
    EXPECT_EQ(w.world().find(UINavigator::kFrameName), nullptr);

    // The first key shows the focus on the main button, without moving or pressing.
    tap(w, Key::Down);
    EXPECT_EQ(nav.focused(), m.play);
    GameObject* frame = w.world().find(std::string("UI Root/") + UINavigator::kFrameName);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->getComponent<UISprite>()->spriteName(), UINavigator::kFrameSprite);
    EXPECT_GT(frame->getComponent<UISprite>()->width(), 240.f);
    EXPECT_TRUE(m.log.empty());

    const struct {
        Key key;
        GameObject* expected;
    } moves[] = {{Key::Right, m.right}, {Key::Right, m.right}, {Key::Left, m.play},
                 {Key::Left, m.left},   {Key::Up, m.top},      {Key::Down, m.play}};
    for (const auto& mv : moves) {
        tap(w, mv.key);
        EXPECT_EQ(nav.focused(), mv.expected) << keyName(mv.key);
    }
    EXPECT_FLOAT_EQ(frame->transform().localPosition().x, 0.f);

    // Return held: pressed look while down, the click on release, as a tap.
    w.engine().input().pushKey(Key::Return, true);
    w.step(3);
    EXPECT_EQ(m.log, (std::vector<std::string>{"Play:down"}));
    w.engine().input().pushKey(Key::Return, false);
    w.step();
    EXPECT_EQ(m.log, (std::vector<std::string>{"Play:down", "Play:up", "Play:click"}));

    // A key down and up within one frame (a fast typist, a window that batches events)
    // clicks as well.
    m.log.clear();
    w.engine().input().pushKey(Key::Return, true);
    w.engine().input().pushKey(Key::Return, false);
    w.step();
    EXPECT_EQ(m.log, (std::vector<std::string>{"Play:down", "Play:up", "Play:click"}));

    // Space and the pad's A press too; Tab walks in reading order and wraps.
    m.log.clear();
    tap(w, Key::Tab); // Top is first in reading order, Left, Play, Right follow
    tap(w, Key::Tab);
    EXPECT_EQ(nav.focused(), m.top);
    tap(w, Key::Space);
    tap(w, Key::Tab);
    tap(w, Key::PadA);
    EXPECT_EQ(m.log, (std::vector<std::string>{"Top:down", "Top:up", "Top:click", "Left:down", "Left:up",
                                               "Left:click"}));
    w.engine().input().pushKey(Key::LeftShift, true);
    tap(w, Key::Tab);
    w.engine().input().pushKey(Key::LeftShift, false);
    EXPECT_EQ(nav.focused(), m.top);

    // A mouse press hides the frame; the next key brings it back where it was.
    w.press(w.screen({600, -300}));
    w.step();
    w.release(w.screen({600, -300}));
    w.step();
    EXPECT_FALSE(nav.visible());
    EXPECT_EQ(w.world().find(std::string("UI Root/") + UINavigator::kFrameName), nullptr);
}

TEST(UINavigator, FocusStaysOnReachableButtonsAndLeavesClaimedKeys) {
    UITestWorld w;
    Menu m(w);
    UINavigator& nav = w.ui().navigator();
    tap(w, Key::Right); // shows the focus on Play
    tap(w, Key::Right);
    ASSERT_EQ(nav.focused(), m.right);

    // A panel with a full-screen catcher covers the menu: the focus moves into it, and the
    // catcher itself is no button.
    GameObject& panel = w.object("Panel");
    panel.addComponent<UIPanel>()->setDepth(10);
    std::vector<std::string> catcherLog;
    button(w, "Catcher", {0, 0}, catcherLog, &panel, {4000.f, 4000.f});
    GameObject& close = button(w, "Close", {200, 200}, m.log, &panel);
    w.step();
    tap(w, Key::Left);
    EXPECT_EQ(nav.focused(), &close);
    auto list = nav.candidates(w.ui());
    EXPECT_EQ(list, (std::vector<GameObject*>{&close}));

    // Hidden, disabled and transparent buttons are out of reach as well.
    panel.setActive(false);
    m.top->setActive(false);
    m.left->getComponent<UIBoxCollider>()->setEnabled(false);
    m.right->getComponent<UISprite>()->setAlpha(0.f);
    w.step();
    EXPECT_EQ(nav.candidates(w.ui()), (std::vector<GameObject*>{m.play}));
    tap(w, Key::Up);
    EXPECT_EQ(nav.focused(), m.play);

    // A key a screen's shortcut owns at the moment is not navigation.
    m.log.clear();
    int id = nav.addKeyClaim([](Key k) { return k == Key::Return; });
    tap(w, Key::Return);
    EXPECT_TRUE(m.log.empty());
    nav.removeKeyClaim(id);
    tap(w, Key::Return);
    EXPECT_EQ(m.log, (std::vector<std::string>{"Play:down", "Play:up", "Play:click"}));
}

// The arrows go on into the hidden part of a list: it scrolls, up to its end.
TEST(UINavigator, ArrowsScrollAListToItsHiddenEntries) {
    UITestWorld w;
    std::vector<std::string> log;
    GameObject& list = w.object("List");
    auto* panel = list.addComponent<UIPanel>();
    panel->setClipping(UIPanel::Clipping::Rect);
    panel->setClipRect(glm::vec4(0.f, 0.f, 400.f, 220.f)); // two rows of five
    list.addComponent<UIScrollView>();
    std::vector<GameObject*> rows;
    for (int i = 0; i < 5; ++i)
        rows.push_back(
            &button(w, "Row" + std::to_string(i), {0.f, 50.f - 100.f * static_cast<float>(i)}, log, &list));
    w.step();
    UINavigator& nav = w.ui().navigator();
    EXPECT_EQ(nav.candidates(w.ui()).size(), 2u);
    tap(w, Key::Up); // shows the focus on the first row
    ASSERT_EQ(nav.focused(), rows[0]);
    for (int i = 1; i < 5; ++i) {
        tap(w, Key::Down);
        EXPECT_EQ(nav.focused(), rows[static_cast<std::size_t>(i)]) << i;
        // The focused row shows whole, inside the clip region (110 virtual pixels around the centre).
        glm::vec4 r = rows[static_cast<std::size_t>(i)]->getComponent<UISprite>()->screenBounds();
        EXPECT_GE(r.y, w.screen({0.f, -110.f}).y - 0.5f) << i;
        EXPECT_LE(r.w, w.screen({0.f, 110.f}).y + 0.5f) << i;
    }
    tap(w, Key::Down); // the end: the focus stays
    EXPECT_EQ(nav.focused(), rows[4]);
    for (int i = 3; i >= 0; --i)
        tap(w, Key::Up);
    EXPECT_EQ(nav.focused(), rows[0]);
}

// The pad's B is the back key, unless a control claims it.
TEST(UINavigator, PadBTapsTheBackKey) {
    UITestWorld w;
    Input& in = w.engine().input();
    in.pushKey(Key::PadB, true);
    w.step();
    EXPECT_FALSE(in.getKeyDown(kBackKey));
    w.step();
    EXPECT_TRUE(in.getKeyDown(kBackKey));
    in.pushKey(Key::PadB, false);
    w.step(2);
    int id = w.ui().navigator().addKeyClaim([](Key k) { return k == Key::PadB; });
    in.pushKey(Key::PadB, true);
    w.step(2);
    EXPECT_FALSE(in.getKeyDown(kBackKey));
    w.ui().navigator().removeKeyClaim(id);
}

} // namespace
