#pragma once

#include "engine/core/Component.h"

#include <glm/glm.hpp>

namespace engine {

// The scene's sun ("Light"): a directional light shining along this object's forward
// axis. Fields: "type" ("directional"), "color" [r,g,b], "intensity". The renderer uses
// the first enabled one as the key light (a scene without any gets a soft default light
// from above) and a second one, when there is one, as a fill light (no shadow, no sheen).
// The key light's shadow: "shadows" (bool), "shadowStrength" (0..1, the darkening of its
// core), "shadowPlane" (height of the floor it falls on), "shadowSoftness" (degrees the
// light is turned apart between the passes), "shadowPasses" (1..4). Only the objects marked
// ShadowCaster cast it.
class Light : public Component {
public:
    enum class Type { Directional };

    Type type = Type::Directional;
    glm::vec3 color{1.f, 0.97f, 0.92f};
    float intensity = 1.f;
    bool shadows = false;
    float shadowStrength = 0.55f;
    float shadowPlane = 0.f;
    float shadowSoftness = 6.f;
    int shadowPasses = 2;

    // Unit vector the light travels along (world space).
    glm::vec3 direction() const;

    // The first enabled light of the running world, nullptr when none.
    static Light* main();
    // The second enabled light of the running world, nullptr when none.
    static Light* fill();

    void declareFields(SceneFields& f) override;
    void configure(const SceneData& data) override;
};

} // namespace engine
