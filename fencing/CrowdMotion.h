#pragma once

#include "engine/core/Component.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class Material;
class Texture;
} // namespace engine

// The crowd behind the piste ("CrowdMotion", on the object drawing it): its picture steps
// through the idle frames, and when a score lamp lights the crowd cheers for a while.
// Fields: "frames" (texture names of the idle frames, in order), "cheer" (the cheering
// frame), "frameTime" (seconds per idle frame), "cheerTime" (seconds of cheering).
// The frames go by the unscaled clock: a paused bout still has a living hall, and nothing
// here draws on the game's random numbers.
class CrowdMotion : public engine::Component {
public:
    std::vector<std::string> frameNames;
    std::string cheerName;
    float frameTime = 0.45f;
    float cheerTime = 1.6f;

    void declareFields(engine::SceneFields& f) override;
    void start() override;
    void update() override;

    // Starts (or restarts) the cheer.
    void Cheer();
    bool cheering() const { return cheerLeft_ > 0.f; }
    // The texture shown now (tests).
    const engine::Texture* shownTexture() const;

private:
    bool anyLampLit() const;
    std::shared_ptr<engine::Material> material_;
    std::vector<std::shared_ptr<engine::Texture>> frames_;
    std::shared_ptr<engine::Texture> cheer_;
    float clock_ = 0.f;
    float cheerLeft_ = 0.f;
    bool lampWasLit_ = false;
};
