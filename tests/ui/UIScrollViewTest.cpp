#include "tests/ui/UITestWorld.h"

#include "engine/ui/UIBoxCollider.h"
#include "engine/ui/UIEventListener.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIScrollView.h"
#include "engine/ui/UISprite.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {
// A vertical list showing 200 virtual pixels of five 100-pixel rows (500 in all).
struct List {
    GameObject* view;
    UIScrollView* scroll;
    std::vector<GameObject*> rows;
    int clicks = 0;
};

List makeList(UITestWorld& w) {
    List l;
    l.view = &w.object("Ranking_ScrollView");
    auto* panel = l.view->addComponent<UIPanel>();
    panel->setClipping(UIPanel::Clipping::Rect);
    panel->setClipRect({0.f, 0.f, 300.f, 200.f});
    l.scroll = l.view->addComponent<UIScrollView>();
    for (int i = 0; i < 5; ++i) {
        GameObject& row = w.object("Info_Sprite_" + std::to_string(i), {0.f, 50.f - 100.f * i}, l.view);
        row.addComponent<UISprite>()->setDimensions(300.f, 100.f);
        row.addComponent<UIBoxCollider>();
        l.rows.push_back(&row);
    }
    return l;
}

float contentTop(const List& l) {
    return l.scroll->contentBounds().w - l.scroll->viewBounds().w;
}
} // namespace

TEST(UIScrollView, DragMovesTheContentAlongItsAxisAndSuppressesTheClick) {
    UITestWorld w;
    List l = makeList(w);
    int clicks = 0;
    UIEventListener::get(*l.rows[0]).onClick.push_back([&](GameObject&) { ++clicks; });
    EXPECT_FLOAT_EQ(contentTop(l), 0.f);

    glm::vec2 start = w.screen({0.f, 50.f});
    w.press(start);
    w.step();
    glm::vec2 moved = start + glm::vec2(40.f, 30.f); // up and a little sideways
    w.move(moved);
    w.step();
    EXPECT_TRUE(l.scroll->isDragging());
    EXPECT_FLOAT_EQ(l.view->transform().localPosition().y, 30.f);
    EXPECT_FLOAT_EQ(l.view->transform().localPosition().x, 0.f);
    // The clip region stays where it was on screen: the second row shows below the first.
    EXPECT_FLOAT_EQ(l.view->getComponent<UIPanel>()->clipOffset().y, -30.f);
    EXPECT_EQ(w.ui().raycast(w.screen({0.f, 0.f})), l.rows[1]);
    // Released over the row it started on (it moved along): a drag, not a click.
    EXPECT_EQ(w.ui().raycast(moved), l.rows[0]);
    w.release(moved);
    w.step();
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(l.scroll->isDragging());

    // A tap without movement still clicks.
    w.step(60);
    glm::vec2 onRow0 = w.screen({0.f, 60.f});
    w.press(onRow0);
    w.release(onRow0);
    w.step();
    EXPECT_EQ(clicks, 1);
}

TEST(UIScrollView, SpringsBackIntoBoundsAfterRelease) {
    UITestWorld w;
    List l = makeList(w);
    glm::vec2 start = w.screen({0.f, 20.f});
    // Pulled down past the top: the content follows at half speed and springs back.
    w.press(start);
    w.move(start + glm::vec2(0.f, -50.f));
    w.move(start + glm::vec2(0.f, -108.f));
    w.step();
    EXPECT_FLOAT_EQ(l.view->transform().localPosition().y, -50.f - 58.f * 0.5f);
    w.release(start + glm::vec2(0.f, -108.f));
    w.step();
    EXPECT_TRUE(l.scroll->isSpringing());
    w.step(60);
    EXPECT_FALSE(l.scroll->isSpringing());
    EXPECT_NEAR(contentTop(l), 0.f, 1e-3f);
    EXPECT_NEAR(l.scroll->constrainOffset().y, 0.f, 1e-3f);

    // Pushed up beyond the end: it comes back so that the last row ends at the bottom.
    w.press(start);
    w.move(start + glm::vec2(0.f, 500.f));
    w.release(start + glm::vec2(0.f, 500.f));
    w.step(90);
    EXPECT_NEAR(l.scroll->contentBounds().y, l.scroll->viewBounds().y, 1e-3f);
    EXPECT_NEAR(l.view->transform().localPosition().y, 300.f, 1e-3f);

    l.scroll->resetPosition();
    EXPECT_NEAR(contentTop(l), 0.f, 1e-3f);
    l.scroll->setDragAmount(0.f, 1.f);
    EXPECT_NEAR(l.view->transform().localPosition().y, 300.f, 1e-3f);
    l.scroll->setDragAmount(0.f, 0.5f);
    EXPECT_NEAR(l.view->transform().localPosition().y, 150.f, 1e-3f);
}
