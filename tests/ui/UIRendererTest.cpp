#include "tests/ui/UITestWorld.h"

#include "engine/ui/UIAtlas.h"
#include "engine/ui/UIFont.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIRenderer.h"
#include "engine/ui/UISprite.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

using namespace engine;

namespace {
UISprite& sprite(UITestWorld& w, GameObject& parent, const std::string& name, glm::vec2 at, int depth,
                 const std::string& atlas = "UI/Atlas") {
    auto* s = w.object(name, at, &parent).addComponent<UISprite>();
    s->setAtlasName(atlas);
    s->setSpriteName(atlas == "UI/Atlas" ? "icon" : "dot");
    s->setDimensions(80.f, 40.f);
    s->setDepth(depth);
    return *s;
}
UILabel& label(UITestWorld& w, GameObject& parent, const std::string& name, glm::vec2 at, int depth) {
    auto* l = w.object(name, at, &parent).addComponent<UILabel>();
    l->setText("[ff0000]Go[-] on");
    l->setDepth(depth);
    return *l;
}
GameObject& panel(UITestWorld& w, const std::string& name, int depth) {
    GameObject& g = w.object(name);
    g.addComponent<UIPanel>()->setDepth(depth);
    return g;
}
} // namespace

TEST(UIRenderer, OneBatchPerAtlasPerPanelInPanelDepthOrder) {
    if (!UIFont::locate(UIFont::kDefaultName)) GTEST_SKIP() << "caption font not installed";
    UITestWorld w;
    GameObject& upper = panel(w, "Upper_Panel", 5);
    GameObject& hud = panel(w, "Hud_Panel", 1);
    // Buttons with captions on top, and one sprite of another atlas.
    for (int i = 0; i < 3; ++i) {
        sprite(w, hud, "Button_" + std::to_string(i), {-400.f + 200.f * i, 0.f}, 0);
        label(w, hud, "Label_" + std::to_string(i), {-400.f + 200.f * i, 0.f}, 1);
    }
    sprite(w, hud, "Dot", {300.f, 0.f}, 0, "UI/Other");
    sprite(w, upper, "Bar", {0.f, 300.f}, 0);
    label(w, upper, "Time_Label", {0.f, 300.f}, 1);

    w.step();
    EXPECT_TRUE(w.ui().renderer().batches().empty()); // nothing is built headless
    EXPECT_EQ(w.ui().renderer().drawCallCount(), 0u);

    UIRenderer& r = w.ui().renderer();
    r.build();
    const auto& batches = r.batches();
    const auto& owners = r.batchPanels();
    ASSERT_EQ(batches.size(), owners.size());
    std::map<std::pair<const UIPanel*, const Texture*>, int> perAtlas;
    for (std::size_t i = 0; i < batches.size(); ++i) {
        ASSERT_NE(batches[i].texture, nullptr);
        ++perAtlas[{owners[i], batches[i].texture.get()}];
        EXPECT_EQ(batches[i].vertices.size() % 4, 0u);
    }
    for (auto& [key, count] : perAtlas)
        EXPECT_EQ(count, 1);
    EXPECT_EQ(batches.size(), 5u); // hud: atlas, font, other atlas; upper: atlas, font
    // The lower panel draws first.
    EXPECT_EQ(owners.front(), hud.getComponent<UIPanel>());
    EXPECT_EQ(owners.back(), upper.getComponent<UIPanel>());
    // Captions come after the buttons they sit on; "Go" is red, "on" keeps the label's white.
    std::size_t hudFont = 0;
    while (hudFont < batches.size() && batches[hudFont].texture->name().rfind("UI/Font/", 0) != 0)
        ++hudFont;
    ASSERT_LT(hudFont, 3u);
    ASSERT_EQ(batches[hudFont].vertices.size(), 3u * 4u * 4u); // 4 glyphs ("G", "o", "o", "n") per label
    EXPECT_EQ(batches[hudFont].vertices[0].color, glm::vec4(1.f, 0.f, 0.f, 1.f));
    EXPECT_EQ(batches[hudFont].vertices[15].color, glm::vec4(1.f));
}

// Batches say whether every quad in them is shown at least at its texels' size (then the
// full-size image alone is read). Opaque white sprites so shown are drawn as their colour
// alone (a batch without texture), in their place in the draw order; anything else keeps
// its atlas.
TEST(UIRenderer, FullSizeAndWhiteSpritesAreMarkedInTheirBatches) {
    UITestWorld w;
    w.folder().write("UI/Plain.png", UITestWorld::twoTonePng(16, 16, 0xffffff, 0xffffff));
    w.folder().write("UI/Plain.json", R"({"height": 16, "sprites": {
        "white": {"border": [2, 2, 2, 2], "h": 8, "w": 8, "white": true, "x": 4, "y": 4}}, "width": 16})");
    GameObject& p = panel(w, "Menu", 0);
    auto plain = [&](const std::string& name, glm::vec2 at, int depth, glm::vec2 size) -> UISprite& {
        UISprite& s = sprite(w, p, name, at, depth, "UI/Plain");
        s.setSpriteName("white");
        s.setDimensions(size.x, size.y);
        return s;
    };
    plain("Background", {0.f, 0.f}, 0, {1280.f, 720.f}).setColor({0.1f, 0.2f, 0.3f, 1.f});
    sprite(w, p, "Icon", {0.f, 0.f}, 1);                             // the other atlas, over it
    UISprite& small = sprite(w, p, "SmallIcon", {-500.f, 300.f}, 1); // half its 24x20 texels
    small.setDimensions(12.f, 10.f);
    plain("Dim", {0.f, 0.f}, 2, {1280.f, 720.f}).setColor({0.f, 0.f, 0.f, 0.5f}); // over the icons
    plain("Line", {300.f, 0.f}, 3, {4.f, 70.f}); // narrower than its 8 texels
    UISprite& sliced = plain("Frame", {-300.f, 0.f}, 4, {100.f, 60.f});
    sliced.setType(UISprite::Type::Sliced);
    UISprite& filled = plain("Fill", {-300.f, 200.f}, 5, {100.f, 60.f});
    filled.setType(UISprite::Type::Filled);

    UIRenderer& r = w.ui().renderer();
    r.build();
    const auto& b = r.batches();
    ASSERT_EQ(b.size(), 4u);
    EXPECT_EQ(b[0].texture, nullptr); // Background
    EXPECT_EQ(b[0].vertices.size(), 4u);
    EXPECT_EQ(b[0].vertices[0].color, glm::vec4(0.1f, 0.2f, 0.3f, 1.f));
    ASSERT_NE(b[1].texture, nullptr); // both icons: one of them is shown smaller
    EXPECT_EQ(b[1].texture->name(), "Atlas");
    EXPECT_EQ(b[1].vertices.size(), 2u * 4u);
    EXPECT_FALSE(b[1].fullSize);
    EXPECT_EQ(b[2].texture, nullptr); // Dim, and the sliced frame (nine quads), clear of the line
    EXPECT_EQ(b[2].vertices.size(), (1u + 9u) * 4u);
    ASSERT_NE(b[3].texture, nullptr); // the minified line and the filled sprite read the image
    EXPECT_EQ(b[3].texture->name(), "Plain");
    EXPECT_EQ(b[3].vertices.size(), 2u * 4u);
    EXPECT_FALSE(b[3].fullSize);

    // Without the small icon and the line, both textured batches are at full size.
    small.gameObject().setActive(false);
    p.transform().find("Line")->gameObject().setActive(false);
    r.build();
    ASSERT_EQ(b.size(), 4u);
    EXPECT_TRUE(b[1].fullSize);
    EXPECT_EQ(b[3].texture->name(), "Plain");
    EXPECT_TRUE(b[3].fullSize);
}

TEST(UIRenderer, OverlapsKeepTheDrawOrderAndClippingCullsAndScissors) {
    if (!UIFont::locate(UIFont::kDefaultName)) GTEST_SKIP() << "caption font not installed";
    UITestWorld w;
    GameObject& p = panel(w, "Popup", 0);
    sprite(w, p, "Back", {0.f, 0.f}, 0);
    label(w, p, "Caption", {0.f, 0.f}, 1);
    sprite(w, p, "Badge", {10.f, 0.f}, 2); // over the caption: needs its own call after it
    sprite(w, p, "Far", {400.f, 0.f}, 3);  // joins the badge's call

    GameObject& list = panel(w, "List", 2);
    auto* lp = list.getComponent<UIPanel>();
    lp->setClipping(UIPanel::Clipping::Rect);
    lp->setClipRect({0.f, 0.f, 200.f, 100.f});
    sprite(w, list, "Visible", {0.f, 0.f}, 0);
    sprite(w, list, "Hidden", {0.f, 300.f}, 0);

    UIRenderer& r = w.ui().renderer();
    r.build();
    ASSERT_EQ(r.batches().size(), 4u);
    const auto& b = r.batches();
    EXPECT_EQ(b[0].texture, b[2].texture);
    EXPECT_NE(b[0].texture, b[1].texture);
    EXPECT_EQ(b[0].vertices.size(), 4u); // Back
    EXPECT_EQ(b[2].vertices.size(), 8u); // Badge and Far
    // The clipped list: only the visible sprite, with the clip region in window pixels.
    EXPECT_EQ(b[3].vertices.size(), 4u);
    EXPECT_EQ(b[3].clipRect, glm::vec4(540.f, 310.f, 200.f, 100.f));
    EXPECT_EQ(r.quadCount(), 3u + 4u + 1u);

    // Fully transparent widgets are not drawn.
    p.getComponent<UIPanel>()->setAlpha(0.f);
    r.build();
    EXPECT_EQ(r.batches().size(), 1u);
}

// An atlas in pages: nothing is opened headless; a page's image is opened the first time
// one of its sprites is drawn, once, and each page's sprites go into batches of their own;
// a page whose image is missing is reported once, naming it, and its sprites are not drawn.
TEST(UIRenderer, OpensAnAtlasPageTheFirstTimeOneOfItsSpritesIsDrawn) {
    UITestWorld w;
    w.folder().write("UI/Paged.json", R"({"width": 16, "height": 16, "pages": 3, "sprites": {
        "near": {"x": 0, "y": 0, "w": 8, "h": 8},
        "far": {"x": 0, "y": 0, "w": 8, "h": 8, "page": 1},
        "lost": {"x": 0, "y": 0, "w": 8, "h": 8, "page": 2}}})");
    w.folder().write("UI/Paged.png", UITestWorld::twoTonePng(16, 16, 0xffffff, 0xffffff));
    w.folder().write("UI/Paged_1.png", UITestWorld::twoTonePng(16, 16, 0xff0000, 0x0000ff));
    GameObject& hud = panel(w, "Hud_Panel", 1);
    std::map<std::string, UISprite*> sprites;
    float x = -300.f;
    for (const char* name : {"near", "far", "lost"}) {
        UISprite& s = sprite(w, hud, name, {x += 150.f, 0.f}, 0, "UI/Paged");
        s.setSpriteName(name);
        s.gameObject().setActive(std::string(name) == "near");
        sprites[name] = &s;
    }
    auto atlas = sprites["near"]->atlas();
    ASSERT_NE(atlas, nullptr);
    ASSERT_EQ(atlas->pageCount(), 3);

    w.step(3);
    for (int page = 0; page < 3; ++page)
        EXPECT_FALSE(atlas->pageOpened(page)) << page; // headless: nothing drawn, nothing opened

    UIRenderer& r = w.ui().renderer();
    auto texturesDrawn = [&] {
        r.build();
        std::set<const Texture*> out;
        for (const UIBatch& b : r.batches())
            out.insert(b.texture.get());
        return out;
    };
    EXPECT_EQ(texturesDrawn(), std::set<const Texture*>{atlas->texture(0).get()});
    EXPECT_FALSE(atlas->pageOpened(1));

    sprites["far"]->gameObject().setActive(true);
    const std::set<const Texture*> both = texturesDrawn();
    ASSERT_TRUE(atlas->pageOpened(1));
    const Texture* far = atlas->texture(1).get();
    ASSERT_NE(far, nullptr);
    EXPECT_EQ(far->pixel(0, 0), 0xff0000ffu);
    EXPECT_EQ(both, (std::set<const Texture*>{atlas->texture(0).get(), far}));
    EXPECT_EQ(texturesDrawn(), both); // the same images again: each page is opened once
    EXPECT_TRUE(w.errors.empty());

    sprites["lost"]->gameObject().setActive(true);
    EXPECT_EQ(texturesDrawn(), both);
    EXPECT_EQ(texturesDrawn(), both);
    ASSERT_EQ(w.errors.size(), 1u);
    EXPECT_NE(w.errors[0].find("Paged_2"), std::string::npos) << w.errors[0];
}
