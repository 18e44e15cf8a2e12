// Draws a small scene through the real GL renderer in a window (run under xvfb-run with
// Mesa's software renderer) and checks the screenshot it saves.

#include "DemoScene.h"

#include "engine/render/Light.h"

#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/render/GLRenderBackend.h"
#include "engine/render/Gui.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/UIBatch.h"
#include "engine/render/Window.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <stb_image.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <set>

namespace {

// Asks for a label in every GUI phase, the way overlays do.
class LabelOverlay : public engine::Component {
public:
    void onGUI() override { engine::Gui::label({16, 16, 400, 40}, "Fencing renderer", {1, 1, 0.2f, 1}, 22); }
};

class ScreenshotTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
        dir_ = std::filesystem::temp_directory_path() / ("render_shot_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
        engine_ = std::make_unique<engine::Engine>(engine::EngineConfig{dir_, {}, false, 7});
        window_ = std::make_unique<engine::Window>(1280, 720, false, "render test");
        if (!window_->isOpen()) GTEST_SKIP() << "no display: " << window_->error();
        std::cout << (window_->isGLES() ? "OpenGL ES 3.0 context\n" : "OpenGL 3.3 core context\n");
        render_ = engine::RenderSystem::createForWindow(*window_);
        ASSERT_NE(render_, nullptr);
        engine_->addSystem(render_.get());
    }
    void TearDown() override {
        if (engine_ && render_) engine_->removeSystem(render_.get());
        render_.reset();
        engine_.reset();
        window_.reset();
        std::filesystem::remove_all(dir_);
    }

    std::filesystem::path dir_;
    std::unique_ptr<engine::Engine> engine_;
    std::unique_ptr<engine::Window> window_;
    std::unique_ptr<engine::RenderSystem> render_;
};

struct Image {
    int w = 0, h = 0;
    std::vector<std::uint8_t> px;
    glm::ivec3 at(int x, int y) const {
        std::size_t i =
            (static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 4u;
        return {px[i], px[i + 1], px[i + 2]};
    }
};

Image loadPng(const std::filesystem::path& p) {
    Image img;
    int n = 0;
    unsigned char* data = stbi_load(p.string().c_str(), &img.w, &img.h, &n, 4);
    if (data) {
        img.px.assign(data, data + static_cast<std::size_t>(img.w) * static_cast<std::size_t>(img.h) * 4u);
        stbi_image_free(data);
    }
    return img;
}

TEST_F(ScreenshotTest, LitSceneWithUIAndLabelsIsSavedAsPng) {
    demo::Scene scene = demo::build(engine_->world());
    engine_->world().createObject("Overlay")->addComponent<LabelOverlay>();
    // A UI quad in the bottom-left corner, solid orange, and a label at the top left.
    bool uiRan = false;
    auto glyphs = engine::Texture::whiteWithAlpha("glyphs", 2, 1, {255, 0});
    glyphs->filter = engine::Texture::Filter::Nearest;
    glyphs->wrap = engine::Texture::Wrap::Clamp;
    render_->setUIDrawCallback([&] {
        uiRan = true;
        std::vector<engine::UIVertex> q = {{{20, 20}, {0, 1}, {1, 0.5f, 0, 1}},
                                           {{220, 20}, {1, 1}, {1, 0.5f, 0, 1}},
                                           {{220, 80}, {1, 0}, {1, 0.5f, 0, 1}},
                                           {{20, 80}, {0, 0}, {1, 0.5f, 0, 1}}};
        render_->drawUIBatch(*engine::Texture::white(), q, glm::vec4(0.f));
        // A one-byte-a-pixel white image (as a font's glyphs are kept), blue-tinted: its
        // opaque left texel shows the tint, its clear right one what is behind.
        std::vector<engine::UIVertex> g = {{{300, 20}, {0, 1}, {0.2f, 0.4f, 1, 1}},
                                           {{500, 20}, {1, 1}, {0.2f, 0.4f, 1, 1}},
                                           {{500, 80}, {1, 0}, {0.2f, 0.4f, 1, 1}},
                                           {{300, 80}, {0, 0}, {0.2f, 0.4f, 1, 1}}};
        render_->drawUIBatch(*glyphs, g, glm::vec4(0.f));
    });
    for (int i = 0; i < 3; ++i) {
        window_->pollEvents(engine_->input());
        engine_->runFrame(1.f / 60.f);
    }
    EXPECT_TRUE(uiRan);
    EXPECT_EQ(render_->framesDrawn(), 3);
    EXPECT_GT(render_->lastDrawCalls(), 20u);

    const auto shot = dir_ / "shots" / "scene.png";
    ASSERT_TRUE(render_->saveScreenshot(shot));
    const char* keep = std::getenv("FENCING_KEEP_SCREENSHOT");
    if (keep && *keep)
        std::filesystem::copy_file(shot, keep, std::filesystem::copy_options::overwrite_existing);

    Image img = loadPng(shot);
    ASSERT_EQ(img.w, 1280);
    ASSERT_EQ(img.h, 720);
    std::set<int> colours;
    for (int y = 0; y < img.h; y += 7)
        for (int x = 0; x < img.w; x += 7) {
            glm::ivec3 c = img.at(x, y) / 16;
            colours.insert(c.r * 256 + c.g * 16 + c.b);
        }
    EXPECT_GT(colours.size(), 30u) << "the picture is nearly blank";

    // The UI quad (bottom-left origin) lands in the image's bottom rows, in its colour.
    glm::ivec3 ui = img.at(120, 720 - 50);
    EXPECT_GT(ui.r, 230);
    EXPECT_NEAR(ui.g, 128, 8);
    EXPECT_LT(ui.b, 20);
    const glm::ivec3 tinted = img.at(340, 720 - 50), behind = img.at(460, 720 - 50);
    EXPECT_NEAR(tinted.r, 51, 3);
    EXPECT_NEAR(tinted.g, 102, 3);
    EXPECT_GT(tinted.b, 250);
    EXPECT_GT(std::abs(behind.r - 51) + std::abs(behind.g - 102) + std::abs(behind.b - 255), 60)
        << "the clear half of the alpha-only image was drawn opaque";
    // The bright piste at the middle of the picture, lighter than the hall's clear colour.
    glm::ivec3 piste = img.at(560, 480);
    glm::ivec3 sky = img.at(640, 5);
    EXPECT_GT(piste.r + piste.g + piste.b, 3 * 150);
    EXPECT_LT(sky.r + sky.g + sky.b, 3 * 60);
    // The key light throws the left fencer's shadow onto the floor: where its head's shadow
    // lands the floor is clearly darker than the open floor at the same depth.
    auto pixelOf = [&](const glm::vec3& world) {
        const glm::vec3 vp = scene.camera->worldToViewportPoint(world);
        return img.at(static_cast<int>(vp.x * 1280.f), static_cast<int>((1.f - vp.y) * 720.f));
    };
    const auto* sun = engine_->world().find("Sun")->getComponent<engine::Light>();
    const glm::vec3 head(-1.1f, 1.72f, 0.f), l = sun->direction();
    const glm::vec3 shadowAt = head - l * ((head.y - 0.045f) / l.y);
    const glm::ivec3 shaded = pixelOf(shadowAt), open = pixelOf({-4.5f, 0.045f, shadowAt.z});
    EXPECT_LT(shaded.r + shaded.g + shaded.b, (open.r + open.g + open.b) * 3 / 4)
        << "no shadow under the fencer";
    // The yellow label near the top-left corner.
    int yellow = 0;
    for (int y = 16; y < 50; ++y)
        for (int x = 16; x < 220; ++x) {
            glm::ivec3 c = img.at(x, y);
            if (c.r > 200 && c.g > 200 && c.b < 120) ++yellow;
        }
    EXPECT_GT(yellow, 100) << "no label text drawn";
    // The green player lamp on the scoreboard: a point at its centre reads green.
    glm::vec3 lampVp = scene.camera->worldToViewportPoint({-0.9f, 2.4f, 5.8f});
    glm::ivec3 lamp = img.at(static_cast<int>(lampVp.x * 1280.f), static_cast<int>((1.f - lampVp.y) * 720.f));
    EXPECT_GT(lamp.g, 200);
    EXPECT_LT(lamp.r, 80);
}

TEST_F(ScreenshotTest, WindowEventsReachInputWithABottomLeftOrigin) {
    auto push = [](SDL_Event e) { SDL_PushEvent(&e); };
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_a;
    push(e);
    e = SDL_Event{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 100;
    e.button.y = 20;
    push(e);
    e = SDL_Event{};
    e.type = SDL_CONTROLLERBUTTONDOWN;
    e.cbutton.button = SDL_CONTROLLER_BUTTON_A;
    push(e);
    e = SDL_Event{};
    e.type = SDL_FINGERDOWN;
    e.tfinger.fingerId = 77;
    e.tfinger.x = 0.25f;
    e.tfinger.y = 0.25f;
    push(e);
    engine::Input& in = engine_->input();
    ASSERT_TRUE(window_->pollEvents(in));
    in.beginFrame();
    EXPECT_TRUE(in.getKeyDown(engine::Key::A));
    EXPECT_TRUE(in.getKeyDown(engine::Key::PadA)); // gamepad A
    EXPECT_TRUE(in.getMouseButtonDown(0));
    // The press where it happened (the X server may add pointer motion of its own after it).
    const engine::Input::PointerEvent* press = nullptr;
    for (const auto& pe : in.pointerEvents())
        if (pe.type == engine::Input::PointerEvent::Type::Press && pe.pointerId == 0) press = &pe;
    ASSERT_NE(press, nullptr);
    EXPECT_FLOAT_EQ(press->position.x, 100.f);
    EXPECT_FLOAT_EQ(press->position.y, 700.f);
    ASSERT_EQ(in.touchCount(), 1);
    EXPECT_EQ(in.getTouch(0).fingerId, 0);
    EXPECT_FLOAT_EQ(in.getTouch(0).position.x, 320.f);
    EXPECT_FLOAT_EQ(in.getTouch(0).position.y, 540.f);
    EXPECT_EQ(engine::Screen::width(), 1280);
    EXPECT_EQ(engine::Screen::height(), 720);
    e = SDL_Event{};
    e.type = SDL_QUIT;
    push(e);
    EXPECT_FALSE(window_->pollEvents(in));
}

TEST_F(ScreenshotTest, DrawnStraightIntoTheWindowTheSceneLooksTheSameAndAScreenshotTakesTheNextFrame) {
    demo::Scene scene = demo::build(engine_->world());
    auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) {
            window_->pollEvents(engine_->input());
            engine_->runFrame(1.f / 60.f);
        }
    };
    frames(3);
    const auto offscreenShot = dir_ / "offscreen.png";
    ASSERT_TRUE(render_->saveScreenshot(offscreenShot));

    // The game's own set-up: finished frames need not be read, the renderer is a software
    // one, so there is no multisampling and no off-screen frame.
    engine_->removeSystem(render_.get());
    render_.reset();
    engine::RenderSystem::Options options;
    options.readable = false;
    render_ = engine::RenderSystem::createForWindow(*window_, options);
    ASSERT_NE(render_, nullptr);
    engine_->addSystem(render_.get());
    auto& gl = dynamic_cast<engine::GLRenderBackend&>(render_->backend());
    EXPECT_EQ(gl.samples(), 0);
    EXPECT_TRUE(gl.direct());

    frames(1);
    int w = 0, h = 0;
    std::vector<std::uint8_t> px;
    EXPECT_FALSE(render_->readPixels(w, h, px)) << "a shown frame cannot be read back";
    const auto directShot = dir_ / "direct.png";
    EXPECT_TRUE(render_->saveScreenshot(directShot));
    EXPECT_FALSE(std::filesystem::exists(directShot)) << "saved before the frame it copies was drawn";
    frames(1);
    ASSERT_TRUE(std::filesystem::exists(directShot));

    Image a = loadPng(offscreenShot), b = loadPng(directShot);
    ASSERT_EQ(b.w, a.w);
    ASSERT_EQ(b.h, a.h);
    int differing = 0;
    for (int y = 0; y < a.h; y += 3)
        for (int x = 0; x < a.w; x += 3) {
            glm::ivec3 d = glm::abs(a.at(x, y) - b.at(x, y));
            if (d.r + d.g + d.b > 24) ++differing;
        }
    EXPECT_LT(differing, (a.w / 3) * (a.h / 3) / 50) << "the direct frame differs from the off-screen one";
}

TEST_F(ScreenshotTest, ScreenshotBeforeAnyFrameFails) {
    EXPECT_FALSE(render_->saveScreenshot(dir_ / "none.png"));
    EXPECT_FALSE(std::filesystem::exists(dir_ / "none.png"));
}

} // namespace
