/*
 * Drives a frame in two halves. renderPhase() gathers lights, renderers and particles into lists_
 * and has the backend draw them once per camera; guiPhase() adds the overlay, ends the frame and
 * swaps the window. inFrame_ ties the halves together, and inUI_ lets batches through only while
 * the UI callback runs. A list of live systems provides current() and tells the texture loader
 * whether anything draws.
 */
#include "engine/render/RenderSystem.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/GLRenderBackend.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ShadowCaster.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/Window.h"
#include "engine/resources/Resources.h"

#include <stb_image_write.h>

#include <algorithm>

namespace engine {

namespace {
std::vector<RenderSystem*>& liveSystems() {
    static auto* s = new std::vector<RenderSystem*>(); // outlives every system
    return *s;
}

bool drawingSystemLive() {
    for (const RenderSystem* s : liveSystems())
        if (!s->headless()) return true;
    return false;
}

// Cuts the folders but keeps an extension: "props/crate.png" becomes "crate.png".
std::string stem(const std::string& name) {
    auto slash = name.find_last_of('/');
    return slash == std::string::npos ? name : name.substr(slash + 1);
}
} // namespace

void registerRenderLoaders(Resources& resources) {
    resources.registerLoader<Texture>({".rgba", ".png", ".jpg", ".jpeg", ".tga", ".bmp", ""},
                                      [](const std::filesystem::path& file, const std::string& name) {
                                          // Images are decoded ahead only where something draws them.
                                          return Texture::loadFile(file, stem(name), drawingSystemLive());
                                      });
    // The material loader keeps this raw pointer to pass on to Material::loadFile, so it must not
    // be called after the Resources is gone.
    Resources* res = &resources;
    resources.registerLoader<Material>({".json", ".mat"},
                                       [res](const std::filesystem::path& file, const std::string& name) {
                                           return Material::loadFile(file, stem(name), res);
                                       });
}

// A null backend is replaced by the headless one, so backend_ can be used without checks. The
// loaders go onto the current Resources, which should therefore exist before a system is built.
RenderSystem::RenderSystem(std::unique_ptr<RenderBackend> backend, Window* window)
    : backend_(backend ? std::move(backend) : std::make_unique<NullRenderBackend>()), window_(window) {
    liveSystems().push_back(this);
    registerRenderLoaders(Resources::current());
}

RenderSystem::~RenderSystem() {
    std::erase(liveSystems(), this);
}

// The newest live system wins; when it is destroyed, the one created before it becomes current
// again.
RenderSystem* RenderSystem::current() {
    return liveSystems().empty() ? nullptr : liveSystems().back();
}

std::unique_ptr<RenderSystem> RenderSystem::createHeadless() {
    return std::make_unique<RenderSystem>(std::make_unique<NullRenderBackend>());
}

std::unique_ptr<RenderSystem> RenderSystem::createForWindow(Window& window, Options options) {
    if (!window.isOpen()) {
        Log::error("renderer: the window is not open: " + window.error());
        return nullptr;
    }
    // The context has to be current before the backend is created, because GL functions are looked
    // up through this window. The system keeps a raw pointer to the window, which must outlive it.
    window.makeCurrent();
    auto backend = GLRenderBackend::create([&window](const char* name) { return window.glProcAddress(name); },
                                           window.isGLES(), options.msaaSamples, options.readable,
                                           options.textureFilter);
    if (!backend) return nullptr;
    return std::make_unique<RenderSystem>(std::move(backend), &window);
}

void RenderSystem::renderPhase() {
    if (headless()) return;
    if (window_) window_->makeCurrent();
    backend_->beginFrame(Screen::width(), Screen::height());
    inFrame_ = true;

    // The lists are refilled every frame because they hold raw pointers to scene objects; clearing
    // them keeps their storage for reuse.
    lists_.renderers.clear();
    lists_.particles.clear();
    lists_.light = Light::main();
    lists_.fill = Light::fill();
    lists_.shadowCasters.clear();
    if (World* w = World::current()) {
        // Shadow casters are gathered only when the key light has shadows on, so otherwise the
        // list stays empty.
        if (lists_.light && lists_.light->shadows) ShadowCaster::collect(*w, lists_.shadowCasters);
        for (Renderer* r : w->findObjectsOfType<Renderer>()) {
            if (!r->mesh) continue;
            // Geometry merged by static batching is drawn through the combined mesh; keeping the
            // source renderer too would draw it twice.
            if (auto* mr = dynamic_cast<MeshRenderer*>(r); mr && mr->batched) continue;
            lists_.renderers.push_back(r);
        }
        for (ParticleSystem* p : w->findObjectsOfType<ParticleSystem>())
            if (p->particleCount() > 0) lists_.particles.push_back(p);
    }
    auto cameras = Camera::allCameras();
    if (cameras.empty()) backend_->clearFrame(glm::vec4(0.08f, 0.09f, 0.11f, 1.f));
    for (Camera* c : cameras)
        backend_->renderCamera(*c, lists_);
}

// Does nothing unless renderPhase() has opened a frame, so a second call in a row is harmless.
void RenderSystem::guiPhase() {
    if (headless() || !inFrame_) return;
    if (uiCallback_) {
        inUI_ = true;
        uiCallback_();
        inUI_ = false;
    }
    // Labels are drawn after the callback, so those it adds appear in this same frame; the list is
    // then emptied for the next one.
    backend_->drawLabels(Gui::labels());
    Gui::clear();
    backend_->endFrame();
    if (window_) window_->swap();
    inFrame_ = false;
    ++framesDrawn_;
    // Shaders the next scenes may need are built while a switch is under way, one a frame,
    // but not during the start-up's switch to its first screen, which waits for nothing
    // else (the menu draws no meshes; a first scene that does builds them when first drawn).
    if (Engine::exists()) {
        const SceneLoader& scenes = Engine::instance().scenes();
        if (scenes.switchPending() && scenes.scenesEntered().size() > 1) backend_->prepareAhead();
    }
    if (!pendingScreenshot_.empty()) {
        // The request is taken out before saving because saveScreenshot() may store it again if
        // the pixels are still not readable; clearing afterwards would lose that new request.
        const std::filesystem::path path = std::move(pendingScreenshot_);
        pendingScreenshot_.clear();
        saveScreenshot(path);
    }
}

void RenderSystem::drawFrame() {
    renderPhase();
    guiPhase();
}

void RenderSystem::drawUIBatch(const UIBatch& batch) {
    if (!inUI_ || headless()) return;
    backend_->drawUIBatch(batch.texture.get(), batch.vertices, batch.clipRect, batch.additive,
                          batch.fullSize);
}

void RenderSystem::drawUIBatch(const Texture& texture, const std::vector<UIVertex>& vertices,
                               glm::vec4 clipRect) {
    if (!inUI_ || headless()) return;
    backend_->drawUIBatch(&texture, vertices, clipRect, false, false);
}

// Fails until guiPhase() has finished one frame, even with a drawing backend.
bool RenderSystem::readPixels(int& width, int& height, std::vector<std::uint8_t>& rgba) {
    if (headless() || framesDrawn_ == 0) return false;
    if (window_) window_->makeCurrent();
    return backend_->readPixels(width, height, rgba);
}

// True can also mean that the capture was only scheduled: if the backend keeps no readable frame,
// the path waits in pendingScreenshot_ and guiPhase() writes the file after the next frame. A
// further request before then replaces the path.
bool RenderSystem::saveScreenshot(const std::filesystem::path& path) {
    if (headless()) {
        Log::error("screenshot " + path.string() + ": nothing is drawn without a window");
        return false;
    }
    int w = 0, h = 0;
    std::vector<std::uint8_t> px;
    if (!readPixels(w, h, px)) {
        if (framesDrawn_ > 0 && backend_->captureNextFrame()) {
            pendingScreenshot_ = path;
            return true;
        }
        Log::error("screenshot " + path.string() + ": no frame has been drawn yet");
        return false;
    }
    if (path.has_parent_path()) {
        // The error code keeps a failed folder creation from throwing; the PNG write below then
        // fails and reports it.
        std::error_code ec;
        std::filesystem::create_directories(path.parent_path(), ec);
    }
    // The last argument is the row length in bytes, four per RGBA pixel: a width of 640 gives
    // 2560.
    if (!stbi_write_png(path.string().c_str(), w, h, 4, px.data(), w * 4)) {
        Log::error("screenshot: cannot write " + path.string());
        return false;
    }
    Log::info("screenshot saved to " + path.string());
    return true;
}

} // namespace engine
