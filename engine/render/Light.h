#pragma once

#include "engine/core/Component.h"

#include <glm/glm.hpp>

namespace engine {

// The scene's sun ("Light"): a directional light shining along this object's forward
// axis. Fields: "type" ("directional"), "color" [r,g,b], "intensity". The renderer uses
// the first enabled one; a scene without any gets a soft default light from above.
class Light : public Component {
public:
    enum class Type { Directional };

    Type type = Type::Directional;
    glm::vec3 color{1.f, 0.97f, 0.92f};
    float intensity = 1.f;

    // Unit vector the light travels along (world space).
    glm::vec3 direction() const;

    // The first enabled light of the running world, nullptr when none.
    static Light* main();

    void declareFields(SceneFields& f) override;
    void configure(const SceneData& data) override;
};

} // namespace engine
