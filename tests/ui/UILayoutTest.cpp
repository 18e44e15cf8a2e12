/*
 * Checks the numbers behind the UI without drawing a frame: virtual size, screen bounds, alpha,
 * sprite tables, label runs and the vertices built for sprites and textures. Each test makes its
 * own UITestWorld, hangs components on objects under its UI root, changes them and reads the
 * result back, often without running a frame in between. Geometry tests pass a component to
 * UIRenderer, which fills a vertex vector that is then measured by its extremes and its length.
 * Bad names and tables are judged by the messages collected in the world's error list, which grows
 * through a test, so counts and back() depend on the order of the steps.
 */
#include "tests/ui/UITestWorld.h"

#include "engine/core/Screen.h"

#include "engine/ui/TweenAlpha.h"
#include "engine/ui/UIAtlas.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIRenderer.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UITexture.h"
#include "engine/ui/UIWidget.h"

#include <gtest/gtest.h>

#include <functional>

using namespace engine;

namespace {
// Packs the box of the vertex positions as (left, bottom, right, top), so z - x is the width and w
// - y the height. An empty vector leaves the starting values, an inverted box from 1e9 to -1e9, so
// callers check the vertex count first.
glm::vec4 boundsOf(const std::vector<UIVertex>& v) {
    glm::vec2 lo(1e9f), hi(-1e9f);
    for (auto& x : v) {
        lo = glm::min(lo, x.position);
        hi = glm::max(hi, x.position);
    }
    return glm::vec4(lo, hi);
}
} // namespace

// One root asked again after each change: the window's size, the manual width and the
// active height each give a new virtual size at once.
TEST(UIRoot, VirtualSizeFollowsEachChangeOfItsInputs) {
    UITestWorld w(1280, 720);
    auto* root = w.root().getComponent<UIRoot>();
    EXPECT_EQ(root->virtualSize(), glm::vec2(1280.f, 720.f));
    // The changes add up: each case starts from the window and root the previous one left, so the
    // order is part of the test. With the window at 2560x720, a manual width of 3200 gives a
    // height of 3200 * 720 / 2560 = 900. An active height of 1080 then gives a width of 1080 *
    // 2560 / 720 = 3840, and 1080 * 960 / 720 = 1440 once the window is 960 wide.
    const struct {
        const char* change;
        std::function<void()> apply;
        glm::vec2 size;
    } cases[] = {
        {"a wider window", [] { Screen::setSize(2560, 720); }, {2560.f, 720.f}},
        {"a manual width wider than it", [&] { root->setManualWidth(3200); }, {3200.f, 900.f}},
        {"no manual width", [&] { root->setManualWidth(0); }, {2560.f, 720.f}},
        {"a taller active height", [&] { root->setManualHeight(1080); }, {3840.f, 1080.f}},
        {"a 4:3 window", [] { Screen::setSize(960, 720); }, {1440.f, 1080.f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        c.apply();
        EXPECT_EQ(root->virtualSize(), c.size);
    }
}

TEST(UIRoot, VirtualHeightStaysAtActiveHeightWhateverTheWindow) {
    // A manual width of 0 leaves the height at 720. Otherwise it is a minimum width: at 960x720 a
    // height of 720 would show only 960 virtual pixels across, so the height grows to 1280 * 720 /
    // 960 = 960. At 1280x720 the width is met exactly and nothing changes.
    struct Case {
        int w, h, manualWidth;
        int activeHeight;
    } cases[] = {
        {1280, 720, 0, 720},   {2560, 1440, 0, 720},
        {800, 600, 0, 720},    {1280, 720, 1280, 720}, // wide enough for the manual width
        {960, 720, 1280, 960},                         // 4:3: taller so 1280 virtual pixels fit across
    };
    for (const Case& c : cases) {
        // A new world for each case, so no manual width or object carries over to the next window
        // size.
        UITestWorld w(c.w, c.h);
        auto* root = w.root().getComponent<UIRoot>();
        root->setManualWidth(c.manualWidth);
        w.step();
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        EXPECT_EQ(root->activeHeight(), c.activeHeight);
        EXPECT_FLOAT_EQ(root->virtualSize().y, static_cast<float>(c.activeHeight));
        // The cast comes first so that the whole expression is computed in floats; for 800x600 it
        // is 800 * 720 / 600 = 960.
        EXPECT_NEAR(root->virtualSize().x, static_cast<float>(c.w) * c.activeHeight / c.h, 1e-3f);
        // The root's scale makes the active height span two world units, whatever the window's
        // size in pixels.
        EXPECT_NEAR(w.root().transform().localScale().x, 2.f / c.activeHeight, 1e-7f);

        // A widget at (0, 0) is centred; virtual pixels scale to the window.
        auto& centred = w.object("Centred");
        auto* cw = centred.addComponent<UIWidget>();
        cw->setDimensions(100.f, 50.f);
        glm::vec4 b = cw->screenBounds();
        EXPECT_NEAR((b.x + b.z) * 0.5f, c.w * 0.5f, 1e-2f);
        EXPECT_NEAR((b.y + b.w) * 0.5f, c.h * 0.5f, 1e-2f);
        // Window pixels per virtual pixel: 1440 / 720 = 2 in the 2560x1440 case, but 720 / 960 =
        // 0.75 in the last one, where the 100 wide widget covers 75 pixels.
        float ppu = static_cast<float>(c.h) / c.activeHeight;
        EXPECT_NEAR(b.z - b.x, 100.f * ppu, 1e-2f);

        auto& corner = w.object("Corner", glm::vec2(200.f, -100.f));
        auto* kw = corner.addComponent<UIWidget>();
        kw->setPivot({0.f, 1.f}); // top left at the object's position
        kw->setDimensions(40.f, 20.f);
        // Screen y grows upwards, so w is the top edge. With the pivot at the top left, the box
        // hangs from y = -100 down to -120 and runs right from x = 200.
        glm::vec4 k = kw->screenBounds();
        EXPECT_NEAR(k.x, c.w * 0.5f + 200.f * ppu, 1e-2f);
        EXPECT_NEAR(k.w, c.h * 0.5f - 100.f * ppu, 1e-2f);
        EXPECT_NEAR(k.y, c.h * 0.5f - 120.f * ppu, 1e-2f);
        EXPECT_EQ(w.ui().raycast(w.screen({0.f, 0.f})), nullptr); // no colliders yet
    }
}

TEST(UIWidget, FinalAlphaMultipliesPanelsAndParentWidgets) {
    UITestWorld w;
    auto& panelObj = w.object("Panel");
    auto* panel = panelObj.addComponent<UIPanel>();
    panel->setAlpha(0.5f);
    auto& parent = w.object("Parent", {}, &panelObj);
    auto* pw = parent.addComponent<UISprite>();
    pw->setAlpha(0.5f);
    auto& child = w.object("Child", {}, &parent);
    auto* cw = child.addComponent<UILabel>();
    cw->setAlpha(0.8f);
    // The label's own alpha times its parent sprite's and the panel's: 0.8 * 0.5 * 0.5 = 0.2. The
    // panel is found two levels up, past the sprite.
    EXPECT_FLOAT_EQ(cw->finalAlpha(), 0.8f * 0.5f * 0.5f);
    EXPECT_EQ(cw->panel(), panel);
    parent.setActive(false);
    // Only the parent was switched off; the label itself is still set active, yet it counts as
    // hidden.
    EXPECT_FALSE(cw->isVisible());
}

TEST(UIAtlas, SpritesSizePixelPerfectFromTheTable) {
    UITestWorld w;
    auto& obj = w.object("Icon");
    auto* s = obj.addComponent<UISprite>();
    s->setSpriteName("icon");
    // A size that matches no sprite, so the 24x20 below can only come from the table.
    s->setDimensions(5.f, 5.f);
    s->makePixelPerfect();
    EXPECT_FLOAT_EQ(s->width(), 24.f);
    EXPECT_FLOAT_EQ(s->height(), 20.f);
    s->setSpriteName("button");
    s->makePixelPerfect();
    EXPECT_FLOAT_EQ(s->width(), 32.f);
    EXPECT_FLOAT_EQ(s->height(), 16.f);
    ASSERT_NE(s->spriteData(), nullptr);
    EXPECT_EQ(s->spriteData()->borderRight, 6);

    // A missing sprite is reported by name and leaves the size as it is.
    s->setSpriteName("no_such_sprite");
    s->makePixelPerfect();
    EXPECT_FLOAT_EQ(s->width(), 32.f);
    ASSERT_FALSE(w.errors.empty());
    EXPECT_NE(w.errors.back().find("no_such_sprite"), std::string::npos);
    // The message also carries the path of the object, which tells a layout's author which widget
    // to look at.
    EXPECT_NE(w.errors.back().find("UI Root/Icon"), std::string::npos);
}

TEST(UIAtlas, MalformedTablesAreReportedAndSkipped) {
    UITestWorld w;
    // "ok" fills the image to its edge and is kept. "outside" would end at 5 + 10 = 15 in an image
    // of 10, "noSize" lacks "w" and "h", and the left and right borders of "badBorder" need 3 + 3
    // = 6 of its 4 pixels. Each of these three costs one message and only itself.
    auto atlas = UIAtlas::parse("T", R"({"width": 10, "height": 10, "sprites": {
        "ok": {"x": 0, "y": 0, "w": 10, "h": 10},
        "outside": {"x": 5, "y": 5, "w": 10, "h": 10},
        "noSize": {"x": 0, "y": 0},
        "badBorder": {"x": 0, "y": 0, "w": 4, "h": 4, "border": [3, 0, 3, 0]}
    }})",
                                "T.json");
    ASSERT_NE(atlas, nullptr);
    EXPECT_EQ(atlas->spriteNames(), std::vector<std::string>{"ok"});
    EXPECT_EQ(w.errors.size(), 3u);
    // Text that is not JSON loses the whole atlas, unlike a bad sprite entry.
    EXPECT_EQ(UIAtlas::parse("T", "{not json", "T.json"), nullptr);
    EXPECT_EQ(UIAtlas::load("UI/Missing"), nullptr);
    EXPECT_NE(w.errors.back().find("UI/Missing"), std::string::npos);
}

TEST(UISprite, FillAmountCutsTheQuadAndItsTextureRange) {
    UITestWorld w;
    auto& obj = w.object("Bar");
    auto* s = obj.addComponent<UISprite>();
    s->setSpriteName("bar"); // x 0..64, y 16..24 of a 64x32 atlas
    s->makePixelPerfect();
    s->setType(UISprite::Type::Filled);
    // Amounts above 1 are clamped, so the quad taken next is the full bar, the measure for the
    // quarter one.
    s->setFillAmount(1.7f);
    EXPECT_FLOAT_EQ(s->fillAmount(), 1.f);

    std::vector<UIVertex> full;
    UIRenderer::sprite(*s, full);
    ASSERT_EQ(full.size(), 4u);
    s->setFillAmount(0.25f);
    std::vector<UIVertex> quarter;
    UIRenderer::sprite(*s, quarter);
    ASSERT_EQ(quarter.size(), 4u);
    glm::vec4 fb = boundsOf(full), qb = boundsOf(quarter);
    // The cut comes off the right: the left edge stays and the width shrinks to a quarter.
    EXPECT_FLOAT_EQ(qb.x, fb.x);
    EXPECT_NEAR(qb.z - qb.x, (fb.z - fb.x) * 0.25f, 1e-3f);
    float umax = 0.f;
    for (auto& v : quarter)
        umax = std::max(umax, v.uv.x);
    // The texture range is cut along with the quad, so the image is cropped and not squeezed: 16
    // of the atlas's 64 columns gives 0.25.
    EXPECT_NEAR(umax, 0.25f, 1e-5f);
    // v runs from the sprite's top row (16/32) to its bottom row (24/32).
    float vmin = 1.f, vmax = 0.f;
    for (auto& v : quarter) {
        vmin = std::min(vmin, v.uv.y);
        vmax = std::max(vmax, v.uv.y);
    }
    EXPECT_FLOAT_EQ(vmin, 0.5f);
    EXPECT_FLOAT_EQ(vmax, 0.75f);

    // An empty fill yields no vertices at all, not a quad of zero width.
    s->setFillAmount(0.f);
    std::vector<UIVertex> none;
    UIRenderer::sprite(*s, none);
    EXPECT_TRUE(none.empty());

    // A radial fill draws only part of the quadrants.
    s->setFillDirection(UISprite::FillDirection::Radial360);
    // 0.3 of the circle is one whole quadrant (0.25) and a part of the next (0.05), each drawn as
    // a quad of four vertices.
    s->setFillAmount(0.3f);
    std::vector<UIVertex> radial;
    UIRenderer::sprite(*s, radial);
    EXPECT_EQ(radial.size(), 8u); // two quadrants
}

TEST(UISprite, SlicedKeepsTheBordersAtTheirPixelSize) {
    UITestWorld w;
    auto& obj = w.object("Button");
    auto* s = obj.addComponent<UISprite>();
    s->setSpriteName("button"); // borders l4 b2 r6 t3
    s->setType(UISprite::Type::Sliced);
    s->setPivot({0.f, 0.f});
    s->setDimensions(200.f, 60.f);
    std::vector<UIVertex> q;
    UIRenderer::sprite(*s, q);
    // Nine cells of four vertices each. The corner check below relies on the bottom-left cell
    // being written first.
    ASSERT_EQ(q.size(), 36u);
    // The bottom-left cell is the 4x2 corner, unscaled (1 screen pixel per virtual one).
    glm::vec4 corner = boundsOf({q.begin(), q.begin() + 4});
    EXPECT_NEAR(corner.z - corner.x, 4.f, 1e-3f);
    EXPECT_NEAR(corner.w - corner.y, 2.f, 1e-3f);
    glm::vec4 all = boundsOf(q);
    EXPECT_NEAR(all.z - all.x, 200.f, 1e-3f);
}

TEST(UILabel, ParsesColourTags) {
    // A run is its text, whether a tag colours it, and the colour, which is white when none does.
    struct Case {
        std::string text;
        std::vector<UIColorRun> runs;
    };
    const glm::vec4 green(0.f, 1.f, 0.f, 1.f), red(1.f, 0.f, 0.f, 1.f);
    // Tags nest: [-] returns to the colour before, so "c" is red again after the green "b", and
    // "d" has none. A [-] with nothing open vanishes without splitting the text, which is why
    // "[xyz]a[-]b" stays one run. Eight digits carry alpha as well: hex 80 is 128, hence 128 /
    // 255.
    const Case cases[] = {
        {"plain", {{"plain", false, glm::vec4(1.f)}}},
        {"12[00ff00]+3[-]", {{"12", false, glm::vec4(1.f)}, {"+3", true, green}}},
        {"[ff0000]a[00ff00]b[-]c[-]d",
         {{"a", true, red}, {"b", true, green}, {"c", true, red}, {"d", false, glm::vec4(1.f)}}},
        {"[00FF00]up[-]", {{"up", true, green}}},
        {"[ff000080]half", {{"half", true, glm::vec4(1.f, 0.f, 0.f, 128.f / 255.f)}}},
        {"[xyz]a[-]b", {{"[xyz]ab", false, glm::vec4(1.f)}}}, // not a colour: kept as text
        {"[00ff00", {{"[00ff00", false, glm::vec4(1.f)}}},
        {"[-][-]x", {{"x", false, glm::vec4(1.f)}}},
        {"", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(UILabel::parseColorTags(c.text), c.runs);
    }
    EXPECT_EQ(UILabel::stripColorTags("Gold [ffc530]120[-]!"), "Gold 120!");
}

TEST(UILabel, ResizesToItsTextOrWrapsInAGivenWidth) {
    UITestWorld w;
    auto* free = w.object("Free").addComponent<UILabel>();
    free->setFontSize(20);
    free->setText("[00ff00]Hello[-] world");
    EXPECT_GT(free->width(), 0.f);
    EXPECT_FLOAT_EQ(free->width(), free->printedSize().x);
    EXPECT_FLOAT_EQ(free->height(), free->lineHeight());
    // Kept before the text changes, since the label resizes with each new text; the wrapped label
    // below takes its width from it.
    float oneLine = free->width();
    free->setText("Hello world\nsecond line");
    EXPECT_EQ(free->lines().size(), 2u);
    EXPECT_FLOAT_EQ(free->height(), 2.f * free->lineHeight());

    auto* wrapped = w.object("Wrapped").addComponent<UILabel>();
    wrapped->setWidth(oneLine * 0.6f);
    wrapped->setOverflow(UILabel::Overflow::Wrap);
    wrapped->setText("Hello world");
    ASSERT_EQ(wrapped->lines().size(), 2u);
    // A wrapping label keeps the width it was given and grows in lines. The break takes the place
    // of the space, so neither line holds one.
    EXPECT_FLOAT_EQ(wrapped->width(), oneLine * 0.6f);
    EXPECT_EQ(wrapped->lines()[0].runs.at(0).text, "Hello");
    EXPECT_EQ(wrapped->lines()[1].runs.at(0).text, "world");
}

TEST(UILayoutFile, ComponentsReadTheirFieldsFromLayouts) {
    UITestWorld w;
    nlohmann::json layout = R"({
      "name": "Pause_Panel", "position": [0, 40, 0],
      "components": [{"type": "UIPanel", "depth": 3, "alpha": 0.5, "clipping": "rect", "clipRect": [0, 0, 300, 200]}],
      "children": [
        {"name": "Back_Sprite", "components": [
          {"type": "UISprite", "sprite": "icon", "depth": 2, "color": [1, 0, 0, 1], "pivot": [0, 1]},
          {"type": "UIBoxCollider"}]},
        {"name": "Fill_Sprite", "components": [
          {"type": "UISprite", "sprite": "bar", "spriteType": "filled", "fillAmount": 0.4, "fillDirection": "vertical"},
          {"type": "UIBoxCollider"}, {"type": "TweenAlpha", "from": 0, "to": 1, "duration": 0.5, "ignoreTimeScale": true}]},
        {"name": "Title_Label", "components": [{"type": "UILabel", "text": "Pause", "fontSize": 32, "alignment": "center"}]},
        {"name": "Bad", "components": [{"type": "UIPanel", "clipping": "circle"}]}
      ]})"_json;
    // Builds the whole tree from the table. The unknown clipping in "Bad" costs one message and
    // does not stop the rest from being built.
    GameObject* panelObj = w.build(layout);
    ASSERT_NE(panelObj, nullptr);
    auto* panel = panelObj->getComponent<UIPanel>();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->depth(), 3);
    EXPECT_FLOAT_EQ(panel->alpha(), 0.5f);
    EXPECT_EQ(panel->clipping(), UIPanel::Clipping::Rect);
    auto* sprite = panelObj->findChild("Back_Sprite")->getComponent<UISprite>();
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->spriteName(), "icon");
    EXPECT_FLOAT_EQ(sprite->width(), 24.f); // no size given: the sprite's own
    EXPECT_EQ(sprite->depth(), 2);
    EXPECT_EQ(sprite->pivot(), glm::vec2(0.f, 1.f));
    // The sprite's colour has alpha 1, so the 0.5 comes from the panel.
    EXPECT_FLOAT_EQ(sprite->finalAlpha(), 0.5f);
    auto* fill = panelObj->findChild("Fill_Sprite")->getComponent<UISprite>();
    EXPECT_EQ(fill->type(), UISprite::Type::Filled);
    EXPECT_EQ(fill->fillDirection(), UISprite::FillDirection::Vertical);
    EXPECT_FLOAT_EQ(fill->fillAmount(), 0.4f);
    auto* fade = fill->gameObject().getComponent<TweenAlpha>();
    ASSERT_NE(fade, nullptr);
    EXPECT_TRUE(fade->ignoreTimeScale);
    EXPECT_FLOAT_EQ(fade->duration, 0.5f);
    EXPECT_FLOAT_EQ(fade->to, 1.f);
    // The layout names no spriteType for this sprite, so it has the default.
    EXPECT_EQ(sprite->type(), UISprite::Type::Simple);
    auto* label = panelObj->findChild("Title_Label")->getComponent<UILabel>();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), "Pause");
    EXPECT_EQ(label->fontSize(), 32);
    EXPECT_EQ(label->alignment(), UILabel::Alignment::Center);
    ASSERT_EQ(w.errors.size(), 1u); // the unknown clipping
    EXPECT_NE(w.errors[0].find("circle"), std::string::npos);
}

TEST(UITexture, UsesTheUVRectangleAndTheTextureSize) {
    UITestWorld w;
    auto* t = w.object("Picture").addComponent<UITexture>();
    t->setTexture("UI/Other");
    // The rectangle is x, y, width, height, so it ends at (0.5 + 0.5, 0 + 0.25) = (1, 0.25). The
    // pixel-perfect size covers just that part: a 16x16 image gives 8x4.
    t->setUVRect({0.5f, 0.f, 0.5f, 0.25f});
    t->makePixelPerfect();
    EXPECT_FLOAT_EQ(t->width(), 8.f);
    EXPECT_FLOAT_EQ(t->height(), 4.f);
    std::vector<UIVertex> q;
    UIRenderer::texture(*t, q);
    ASSERT_EQ(q.size(), 4u);
    // Started at the opposite ends of the 0 to 1 texture range, so the first vertex replaces both.
    glm::vec2 lo(1.f), hi(0.f);
    for (auto& v : q) {
        lo = glm::min(lo, v.uv);
        hi = glm::max(hi, v.uv);
    }
    EXPECT_EQ(lo, glm::vec2(0.5f, 0.f));
    EXPECT_EQ(hi, glm::vec2(1.f, 0.25f));
    // A failed load clears the texture that was set before and reports it, so the old picture does
    // not linger.
    t->setTexture("Texture/Missing");
    EXPECT_EQ(t->texture(), nullptr);
    EXPECT_FALSE(w.errors.empty());
}
