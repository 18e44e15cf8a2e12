#pragma once

#include <glm/glm.hpp>

#include <vector>

namespace engine {

// The key light's shadow on the floor: casters drawn a second time, flattened along the
// light onto a horizontal plane, in a dark translucent colour. Softness comes from a few
// passes with the light turned slightly apart, each drawn only where all earlier passes
// drew (a stencil count), so the core gets the full strength and the rim less of it.
class PlanarShadow {
public:
    struct Pass {
        glm::mat4 projection; // world -> world, onto the plane
        float alpha = 0.f;    // opacity of this pass
    };

    // Flattens world points onto the plane y = planeY along `lightDir` (the direction the
    // light travels). A light that does not shine down gives no shadow: the identity.
    static glm::mat4 projection(const glm::vec3& lightDir, float planeY);

    // `passCount` passes (at least 1) whose stacked opacity is `strength`, the light turned
    // by up to `softnessDegrees` about the vertical between them.
    static std::vector<Pass> passes(const glm::vec3& lightDir, float planeY, float strength,
                                    float softnessDegrees, int passCount);

    // Whether a light travelling along `lightDir` reaches the floor steeply enough to cast.
    static bool castsShadow(const glm::vec3& lightDir);
};

} // namespace engine
