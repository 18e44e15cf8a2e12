/*
 * Supplies the renderer with the key and fill lights of the current world and reads a light's
 * settings from scene data. declareFields() ties the members to their scene names and defaults,
 * and configure() then checks the values that have limits. The lights are looked up anew on each
 * call, so no pointer is kept here.
 */
#include "engine/render/Light.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <algorithm>
#include <string>

namespace engine {

glm::vec3 Light::direction() const {
    glm::vec3 f = transform().forward();
    float len = glm::length(f);
    // Dividing by a length near zero would give a useless vector, so such an axis counts as
    // straight down.
    return len > 1e-6f ? f / len : glm::vec3(0, -1, 0);
}

Light* Light::main() {
    World* w = World::current();
    return w ? w->findObjectOfType<Light>() : nullptr;
}

Light* Light::fill() {
    World* w = World::current();
    if (!w) return nullptr;
    auto lights = w->findObjectsOfType<Light>();
    return lights.size() > 1 ? lights[1] : nullptr;
}

void Light::declareFields(SceneFields& f) {
    // "type" names the component itself in a scene file; the kind of light is "lightType".
    f.declare("lightType", SceneFields::Kind::String);
    f.add("color", color, glm::vec3(1.f, 0.97f, 0.92f));
    f.add("intensity", intensity, 1.f);
    f.add("shadows", shadows, false);
    f.add("shadowStrength", shadowStrength, 0.55f);
    f.add("shadowPlane", shadowPlane, 0.f);
    f.add("shadowSoftness", shadowSoftness, 6.f);
    f.add("shadowPasses", shadowPasses, 2);
}

void Light::configure(const SceneData& data) {
    std::string t = data.getString("lightType", "directional");
    if (t != "directional")
        Log::warning("Light: only directional lights are drawn; '" + t + "' is treated as directional");
    if (shadowPasses < 1 || shadowPasses > 4) {
        Log::warning("Light: \"shadowPasses\" must be 1 to 4, not " + std::to_string(shadowPasses));
        // Out-of-range counts are pulled to the nearest limit: 0 becomes 1 and 9 becomes 4.
        shadowPasses = std::clamp(shadowPasses, 1, 4);
    }
}

} // namespace engine
