#pragma once

#include "engine/core/Component.h"

#include <glm/glm.hpp>

namespace engine {

// Scene-wide lighting ("RenderSettings"): "ambient" [r,g,b] (light that reaches every
// surface), "groundAmbient" [r,g,b] (the ambient seen by surfaces facing down; defaults
// to a darker ambient), "fog" (bool), "fogColor" [r,g,b], "fogStart", "fogEnd" (linear
// fog, distances from the camera), "lightPool" [centre x, centre z, half size x, half size z]
// and "lightPoolOutside" (the share of the light that reaches lit surfaces beyond that
// pool on the floor; 1, the default, lights everything alike).
class RenderSettings : public Component {
public:
    struct Values {
        glm::vec3 ambient{0.45f, 0.47f, 0.52f};
        glm::vec3 groundAmbient{0.25f, 0.24f, 0.24f};
        bool fog = false;
        glm::vec3 fogColor{0.2f, 0.22f, 0.26f};
        float fogStart = 20.f;
        float fogEnd = 80.f;
        glm::vec4 lightPool{0.f, 0.f, 1.f, 1.f};
        float lightPoolOutside = 1.f;
    };

    Values values;

    // The settings of the first enabled RenderSettings of the running world, or defaults.
    static Values active();

    void declareFields(SceneFields& f) override;
};

} // namespace engine
