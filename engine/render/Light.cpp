#include "engine/render/Light.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

glm::vec3 Light::direction() const {
    glm::vec3 f = transform().forward();
    float len = glm::length(f);
    return len > 1e-6f ? f / len : glm::vec3(0, -1, 0);
}

Light* Light::main() {
    World* w = World::current();
    return w ? w->findObjectOfType<Light>() : nullptr;
}

void Light::declareFields(SceneFields& f) {
    // "type" names the component itself in a scene file; the kind of light is "lightType".
    f.declare("lightType", SceneFields::Kind::String);
    f.add("color", color, glm::vec3(1.f, 0.97f, 0.92f));
    f.add("intensity", intensity, 1.f);
}

void Light::configure(const SceneData& data) {
    std::string t = data.getString("lightType", "directional");
    if (t != "directional")
        Log::warning("Light: only directional lights are drawn; '" + t + "' is treated as directional");
}

} // namespace engine
