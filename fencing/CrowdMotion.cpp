/*
 * Animates the picture on one renderer by swapping the main texture of a material that belongs to
 * this object alone. start() copies the material and gathers the frames, and update() then picks a
 * texture from a running clock. When anyLampLit() goes from false to true, a countdown starts
 * during which update() alternates two pictures instead of stepping through the idle ones. Without
 * a renderer, material_ stays null and update() does nothing.
 */
#include "fencing/CrowdMotion.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/resources/Resources.h"
#include "fencing/FencerController.h"

#include <cmath>

void CrowdMotion::declareFields(engine::SceneFields& f) {
    f.add("frames", frameNames);
    f.add("cheer", cheerName, "");
    f.add("frameTime", frameTime, 0.45f);
    f.add("cheerTime", cheerTime, 1.6f);
}

void CrowdMotion::start() {
    auto* renderer = getComponent<engine::Renderer>();
    if (!renderer) {
        engine::Log::warning("CrowdMotion on '" + gameObject().name() + "': no renderer to animate");
        return;
    }
    // A copy of its own: the shared crowd material keeps its first frame for everyone else.
    material_ = std::make_shared<engine::Material>(*renderer->materialFor(0));
    renderer->setMaterial(material_);
    engine::Resources& res = engine::Resources::current();
    auto load = [&](const std::string& name) {
        auto tex = res.load<engine::Texture>(name);
        if (!tex)
            engine::Log::warning("CrowdMotion on '" + gameObject().name() + "': no texture '" + name + "'");
        return tex;
    };
    // The material's own picture becomes frame 0, so frames_ is not empty after this; a name that
    // fails to load is skipped and shortens the cycle.
    frames_.push_back(material_->mainTexture());
    for (const std::string& name : frameNames)
        if (auto tex = load(name)) frames_.push_back(std::move(tex));
    if (!cheerName.empty()) cheer_ = load(cheerName);
    // Sampled here so that a lamp already lit at the start does not set off a cheer.
    lampWasLit_ = anyLampLit();
}

bool CrowdMotion::anyLampLit() const {
    engine::World* w = engine::World::current();
    if (!w) return false;
    for (FencerController* f : w->findObjectsOfType<FencerController>())
        if (f->scoreLampMaterial && f->scoreLampMaterial->tintColor().a > 0.5f) return true;
    return false;
}

void CrowdMotion::Cheer() {
    cheerLeft_ = cheerTime;
}

const engine::Texture* CrowdMotion::shownTexture() const {
    return material_ ? material_->mainTexture().get() : nullptr;
}

void CrowdMotion::update() {
    if (!material_ || frames_.empty()) return;
    // The crowd's frames only change what is drawn: with nothing drawn they stand still.
    if (!engine::RenderSystem::drawing()) return;
    const float dt = engine::Time::unscaledDeltaTime();
    clock_ += dt;
    const bool lit = anyLampLit();
    if (lit && !lampWasLit_) Cheer();
    lampWasLit_ = lit;
    std::shared_ptr<engine::Texture> shown;
    if (cheerLeft_ > 0.f && cheer_) {
        cheerLeft_ -= dt;
        // Jumping: the cheering frame and the first idle one, quickly in turn.
        shown = static_cast<int>(std::floor(clock_ / 0.16f)) % 2 == 0 ? cheer_ : frames_.front();
    } else {
        // Also drops a cheer that has no texture to show, so cheering() does not stay true.
        cheerLeft_ = 0.f;
        const auto n = static_cast<long>(frames_.size());
        // With three frames of 0.45 s, clock 1.0 gives step 2, the third frame, and clock 1.4
        // gives step 3, back to frame 0.
        shown = frames_[static_cast<std::size_t>(static_cast<long>(std::floor(clock_ / frameTime)) % n)];
    }
    if (material_->mainTexture() != shown) material_->setMainTexture(std::move(shown));
}
