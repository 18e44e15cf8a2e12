#pragma once

#include "engine/core/FrameSystem.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/TextureFilter.h"
#include "engine/render/UIBatch.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

class Resources;
class Window;

// Draws the world every frame: in the render phase every enabled camera (by depth) sees
// the enabled renderers and particle effects of active objects, lit by the first light
// and the scene's RenderSettings; in the GUI phase the UI toolkit's draw callback and the
// Gui labels are drawn on top and the frame is shown in the window.
//
// Two backends: GL (a Window's OpenGL 3.3 core / ES 3.0 context) and null (headless,
// draws nothing). The app creates one and adds it to the Engine:
//   auto render = RenderSystem::createForWindow(window);   // or createHeadless()
//   engine.addSystem(render.get());
class RenderSystem : public FrameSystem {
public:
    struct Options {
        // Multisampling of the frame: 0 or 1 none; kAutoSamples 4x on a hardware renderer
        // and none on a software one, where it would double the cost of every frame.
        static constexpr int kAutoSamples = -1;
        int msaaSamples = kAutoSamples;
        // Keep every finished frame readable (screenshots at exit, tests). Without it, and
        // without multisampling, the frame is drawn straight into the window; a screenshot
        // (F12) then copies the next frame.
        bool readable = true;
        // Mipmap filtering of the scene's textures; Auto: by the renderer (TextureFilter.h).
        TextureFilter textureFilter = TextureFilter::Auto;
    };

    explicit RenderSystem(std::unique_ptr<RenderBackend> backend, Window* window = nullptr);
    ~RenderSystem() override;
    RenderSystem(const RenderSystem&) = delete;
    RenderSystem& operator=(const RenderSystem&) = delete;

    static std::unique_ptr<RenderSystem> createHeadless();
    // nullptr (with a logged reason) when the window has no usable GL context.
    static std::unique_ptr<RenderSystem> createForWindow(Window& window, Options options);
    static std::unique_ptr<RenderSystem> createForWindow(Window& window) {
        return createForWindow(window, Options{});
    }

    // The most recently created render system still alive, nullptr when none.
    static RenderSystem* current();
    // Whether the current render system draws frames (false with none, or a headless one):
    // work that only changes the picture is skipped when it is false.
    static bool drawing() {
        const RenderSystem* rs = current();
        return rs && !rs->headless();
    }

    bool headless() const { return !backend_->drawsAnything(); }
    Window* window() const { return window_; }
    RenderBackend& backend() { return *backend_; }

    // The UI toolkit's drawing, run after the scene each drawn frame.
    void setUIDrawCallback(std::function<void()> callback) { uiCallback_ = std::move(callback); }
    // Valid inside the UI draw callback (ignored elsewhere and headless).
    void drawUIBatch(const UIBatch& batch);
    void drawUIBatch(const Texture& texture, const std::vector<UIVertex>& vertices, glm::vec4 clipRect);

    // PNG of the last drawn frame (of the next one when the frame goes straight to the
    // window). False (with a logged reason) headless, before the first frame, or when the
    // file cannot be written.
    bool saveScreenshot(const std::filesystem::path& path);
    // The last drawn frame's pixels (RGBA rows from the top).
    bool readPixels(int& width, int& height, std::vector<std::uint8_t>& rgba);

    // One whole frame outside the Engine's loop (tools, benchmarks): render + GUI phases.
    void drawFrame();

    std::int64_t framesDrawn() const { return framesDrawn_; }
    std::size_t lastDrawCalls() const { return backend_->drawCalls(); }

    void renderPhase() override;
    void guiPhase() override;

private:
    std::unique_ptr<RenderBackend> backend_;
    Window* window_ = nullptr;
    std::function<void()> uiCallback_;
    bool inFrame_ = false;
    bool inUI_ = false;
    std::int64_t framesDrawn_ = 0;
    RenderSceneLists lists_;
    std::filesystem::path pendingScreenshot_; // saved once the next frame is finished
};

// Registers the texture (PNG, JPEG, TGA, BMP) and material (JSON) loaders on a Resources. Called by
// registerRenderComponents() for the current Resources and by the RenderSystem's constructor; safe to call
// again.
void registerRenderLoaders(Resources& resources);

} // namespace engine
