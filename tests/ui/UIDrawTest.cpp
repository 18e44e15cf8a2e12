// Draws widgets through the real GL renderer in a window (run under xvfb-run with Mesa's
// software renderer) and checks the pixels of the frame.

#include "tests/ui/UITestWorld.h"

#include "engine/render/RenderSystem.h"
#include "engine/render/Window.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UISprite.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace engine;

TEST(UIDraw, WidgetsReachTheWindowThroughTheUIHook) {
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    UITestWorld w(1280, 720, false);
    Window window(1280, 720, false, "ui test");
    if (!window.isOpen()) GTEST_SKIP() << "no display: " << window.error();
    auto render = RenderSystem::createForWindow(window);
    ASSERT_NE(render, nullptr);
    w.engine().addSystem(render.get());

    GameObject& panelObj = w.object("Panel");
    panelObj.addComponent<UIPanel>();
    auto* red = w.object("Red", {-300.f, 0.f}, &panelObj).addComponent<UISprite>();
    red->setAtlasName("UI/Other"); // red above blue
    red->setSpriteName("dot");
    red->setDimensions(200.f, 200.f);
    auto* half = w.object("Half", {300.f, 0.f}, &panelObj).addComponent<UISprite>();
    half->setAtlasName("UI/Other");
    half->setSpriteName("dot");
    half->setDimensions(200.f, 200.f);
    half->setType(UISprite::Type::Filled);
    half->setFillAmount(0.5f); // the left half only
    auto* caption = w.object("Caption", {0.f, 200.f}, &panelObj).addComponent<UILabel>();
    caption->setFontSize(40);
    caption->setText("READY");
    w.step(2);

    EXPECT_EQ(w.ui().renderer().drawCallCount(), 2u); // the red atlas, the caption font
    int width = 0, height = 0;
    std::vector<std::uint8_t> px;
    ASSERT_TRUE(render->readPixels(width, height, px));
    auto at = [&](glm::vec2 screen) {
        int x = static_cast<int>(screen.x), y = height - 1 - static_cast<int>(screen.y); // rows from the top
        std::size_t i =
            (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) *
            4u;
        return glm::ivec3(px[i], px[i + 1], px[i + 2]);
    };
    // The image's top row shows at the top of the sprite.
    glm::ivec3 upper = at(w.screen({-300.f, 50.f})), lower = at(w.screen({-300.f, -50.f}));
    EXPECT_GT(upper.r, 200);
    EXPECT_LT(upper.b, 60);
    EXPECT_GT(lower.b, 200);
    EXPECT_LT(lower.r, 60);
    EXPECT_GT(at(w.screen({250.f, 50.f})).r, 200); // inside the filled half
    EXPECT_LT(at(w.screen({350.f, 50.f})).r, 150); // past the fill
    // Some bright caption pixels around the label.
    int bright = 0;
    for (int dx = -60; dx <= 60; dx += 2)
        for (int dy = -15; dy <= 15; dy += 3) {
            glm::ivec3 p = at(w.screen({static_cast<float>(dx), 200.f + static_cast<float>(dy)}));
            if (p.r > 200 && p.g > 200 && p.b > 200) ++bright;
        }
    EXPECT_GT(bright, 10);
    w.engine().removeSystem(render.get());
}
