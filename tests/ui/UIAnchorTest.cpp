#include "tests/ui/UITestWorld.h"

#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/ui/UIAnchor.h"
#include "engine/ui/UIWidget.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {
// Distance of a widget's screen rectangle from the four window edges: left, bottom, right, top.
glm::vec4 margins(const UIWidget& w) {
    glm::vec4 b = w.screenBounds();
    return glm::vec4(b.x, b.y, Screen::width() - b.z, Screen::height() - b.w);
}
} // namespace

TEST(UIAnchor, KeepsTheAuthoredDistanceToItsEdgeAtEveryWindowShape) {
    // A 64×64 button authored 50 virtual pixels in from each edge of the 1280×720 layout.
    struct Case {
        const char* what;
        UIAnchor::Side side;
        glm::vec2 authored;
        int edgeA, edgeB; // the margins (of left, bottom, right, top) that must stay
    } cases[] = {
        {"top right", UIAnchor::Side::TopRight, {558.f, 278.f}, 2, 3},
        {"top left", UIAnchor::Side::TopLeft, {-558.f, 278.f}, 0, 3},
        {"bottom left", UIAnchor::Side::BottomLeft, {-558.f, -278.f}, 0, 1},
        {"bottom right", UIAnchor::Side::BottomRight, {558.f, -278.f}, 1, 2},
        {"left", UIAnchor::Side::Left, {-558.f, 0.f}, 0, 0},
        {"top", UIAnchor::Side::Top, {0.f, 278.f}, 3, 3},
    };
    const glm::ivec2 windows[] = {{1280, 720}, {800, 600}, {2560, 1080}, {3840, 2160}, {1024, 768}};
    for (const Case& c : cases) {
        for (glm::ivec2 size : windows) {
            UITestWorld w(size.x, size.y);
            w.root().getComponent<UIRoot>()->setManualWidth(1280);
            auto& obj = w.object("Button", c.authored);
            auto* widget = obj.addComponent<UIWidget>();
            widget->setDimensions(64.f, 64.f);
            obj.addComponent<UIAnchor>()->setSide(c.side);
            w.step();
            SCOPED_TRACE(std::string(c.what) + " at " + std::to_string(size.x) + "x" +
                         std::to_string(size.y));
            float ppu = static_cast<float>(size.y) / w.root().getComponent<UIRoot>()->activeHeight();
            glm::vec4 m = margins(*widget);
            EXPECT_NEAR(m[c.edgeA], 50.f * ppu, 0.05f);
            EXPECT_NEAR(m[c.edgeB], 50.f * ppu, 0.05f);
            for (int i = 0; i < 4; ++i)
                EXPECT_GE(m[i], -0.05f) << "edge " << i;
        }
    }
}

TEST(UIAnchor, FollowsTheWindowWhenItChangesAndKeepsMovesMadeByCode) {
    UITestWorld w(1280, 720);
    auto& obj = w.object("Pause", glm::vec2(590.f, 318.f));
    obj.addComponent<UIWidget>()->setDimensions(64.f, 64.f);
    obj.addComponent<UIAnchor>()->setSide(UIAnchor::Side::TopRight);
    w.step();
    EXPECT_FLOAT_EQ(obj.transform().localPosition().x, 590.f);

    // Game code nudges it; the window then narrows to 4:3 (960 virtual pixels across).
    obj.transform().setLocalPosition(glm::vec3(580.f, 318.f, 0.f));
    Screen::setSize(800, 600);
    w.step();
    EXPECT_NEAR(obj.transform().localPosition().x, 580.f - 160.f, 1e-3f);
    Screen::setSize(1280, 720);
    w.step();
    EXPECT_NEAR(obj.transform().localPosition().x, 580.f, 1e-3f);
}

TEST(UIAnchor, NestedAnchorsMoveOnceAndScaledParentsAreUndone) {
    UITestWorld w(2560, 1080); // 1706.7 virtual pixels across: the right edge moves 213.3
    auto& bar = w.object("Bar", glm::vec2(400.f, 300.f));
    bar.addComponent<UIAnchor>()->setSide(UIAnchor::Side::TopRight);
    bar.transform().setLocalScale(glm::vec3(0.5f));
    auto& icon = w.object("Icon", glm::vec2(10.f, 0.f), &bar);
    icon.addComponent<UIAnchor>()->setSide(UIAnchor::Side::TopRight);
    auto& left = w.object("Left", glm::vec2(-100.f, 0.f), &bar);
    left.addComponent<UIAnchor>()->setSide(UIAnchor::Side::Left);
    w.step();
    const float shift = (2560.f * 720.f / 1080.f - 1280.f) * 0.5f;
    EXPECT_NEAR(bar.transform().localPosition().x, 400.f + shift, 1e-2f);
    EXPECT_NEAR(icon.transform().localPosition().x, 10.f, 1e-3f); // already moved with its bar
    // The left one goes the other way: twice the shift, in a parent of half scale.
    EXPECT_NEAR(left.transform().localPosition().x, -100.f - 2.f * shift / 0.5f, 1e-2f);
}

TEST(UIAnchor, FillKeepsTheMarginsAndCoverKeepsTheShape) {
    UITestWorld w(800, 600); // with the default height of 720: 960×720 virtual
    auto& board = w.object("Board");
    auto* bw = board.addComponent<UIWidget>();
    bw->setDimensions(1280.f, 720.f);
    board.addComponent<UIAnchor>()->setFill(UIAnchor::Fill::Both);
    auto& bar = w.object("Bar");
    auto* barw = bar.addComponent<UIWidget>();
    barw->setDimensions(1200.f, 60.f);
    bar.addComponent<UIAnchor>()->setFill(UIAnchor::Fill::Width);
    auto& picture = w.object("Picture");
    auto* pw = picture.addComponent<UIWidget>();
    pw->setDimensions(1280.f, 720.f);
    picture.addComponent<UIAnchor>()->setFill(UIAnchor::Fill::Cover);
    w.step();
    EXPECT_NEAR(bw->width(), 960.f, 1e-3f);
    EXPECT_NEAR(bw->height(), 720.f, 1e-3f);
    EXPECT_NEAR(barw->width(), 880.f, 1e-3f);
    EXPECT_NEAR(barw->height(), 60.f, 1e-3f);
    EXPECT_NEAR(pw->width(), 1280.f, 1e-3f); // already covers 960×720
    EXPECT_NEAR(pw->height(), 720.f, 1e-3f);

    Screen::setSize(2560, 1080); // 1706.7×720: cover grows by 4/3 evenly
    w.step();
    EXPECT_NEAR(pw->width(), 1706.667f, 1e-2f);
    EXPECT_NEAR(pw->height(), 960.f, 1e-2f);
    EXPECT_NEAR(bw->width(), 1706.667f, 1e-2f);
    Screen::setSize(1280, 720);
    w.step();
    EXPECT_NEAR(bw->width(), 1280.f, 1e-2f);
    EXPECT_NEAR(pw->width(), 1280.f, 1e-2f);
}

TEST(UIAnchor, SceneDataNamesTheSideAndRejectsUnknownOnes) {
    UITestWorld w(800, 600);
    GameObject* obj = w.build({{"name", "Back"},
                               {"position", {-600, -300, 0}},
                               {"components",
                                {{{"type", "UIWidget"}, {"width", 80}, {"height", 80}},
                                 {{"type", "UIAnchor"}, {"side", "bottomLeft"}}}}});
    ASSERT_NE(obj, nullptr);
    w.step();
    EXPECT_NEAR(obj->transform().localPosition().x, -600.f + 160.f, 1e-3f);
    EXPECT_TRUE(w.errors.empty());

    w.build({{"name", "Odd"}, {"components", {{{"type", "UIAnchor"}, {"side", "upperLeft"}}}}});
    ASSERT_FALSE(w.errors.empty());
    EXPECT_NE(w.errors.back().find("side"), std::string::npos) << w.errors.back();
}

TEST(UIAnchor, UnderAPanelPoppingInFromNothingItWaitsForASize) {
    UITestWorld w(800, 600); // 960 virtual pixels across: the right edge moves -160
    auto& popup = w.object("PopUp");
    popup.transform().setLocalScale(glm::vec3(0.f, 0.f, 1.f));
    auto& close = w.object("Close", glm::vec2(600.f, 0.f), &popup);
    close.addComponent<UIWidget>()->setDimensions(64.f, 64.f);
    close.addComponent<UIAnchor>()->setSide(UIAnchor::Side::Right);
    w.step();
    EXPECT_FLOAT_EQ(close.transform().localPosition().x, 600.f);
    popup.transform().setLocalScale(glm::vec3(1.f));
    w.step();
    EXPECT_NEAR(close.transform().localPosition().x, 440.f, 1e-3f);
}

TEST(UIAnchor, LaysOutAgainWhenItsParentOrTheAnchorsAboveChange) {
    UITestWorld w(800, 600); // 960 virtual pixels across: the right edge moves -160
    auto& close = w.object("Close", glm::vec2(600.f, 0.f));
    close.addComponent<UIWidget>()->setDimensions(64.f, 64.f);
    close.addComponent<UIAnchor>()->setSide(UIAnchor::Side::Right);
    w.step(3);
    EXPECT_NEAR(close.transform().localPosition().x, 440.f, 1e-3f);

    // Moved under a half-size panel: the same shift takes twice the local distance.
    auto& panel = w.object("Panel");
    panel.transform().setLocalScale(glm::vec3(0.5f, 0.5f, 1.f));
    close.transform().setParent(&panel.transform(), false);
    w.step();
    EXPECT_NEAR(close.transform().localPosition().x, 280.f, 1e-3f);
    // The panel grows to full size (a tween would do it frame by frame).
    panel.transform().setLocalScale(glm::vec3(1.f));
    w.step();
    EXPECT_NEAR(close.transform().localPosition().x, 440.f, 1e-3f);

    // The panel gets an anchor of its own: it makes the shift, the button no longer does.
    panel.addComponent<UIAnchor>()->setSide(UIAnchor::Side::Right);
    w.step();
    EXPECT_NEAR(panel.transform().localPosition().x, -160.f, 1e-3f);
    EXPECT_NEAR(close.transform().localPosition().x, 600.f, 1e-3f);
}
