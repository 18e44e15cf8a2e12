/*
 * Reads scene-wide lighting values from scene data and hands them out by copy, so callers hold no
 * pointer into a component.
 */
#include "engine/render/RenderSettings.h"

#include "engine/core/World.h"

namespace engine {

RenderSettings::Values RenderSettings::active() {
    if (World* w = World::current())
        if (auto* s = w->findObjectOfType<RenderSettings>()) return s->values;
    return Values{};
}

void RenderSettings::declareFields(SceneFields& f) {
    f.add("ambient", values.ambient, glm::vec3(0.45f, 0.47f, 0.52f));
    // Ambient must be read first: 1.0 there gives 0.55 here.
    f.add("groundAmbient", values.groundAmbient, values.ambient * 0.55f);
    // Giving a fog colour turns fog on by default.
    f.add("fog", values.fog, f.given("fogColor"));
    f.add("fogColor", values.fogColor, glm::vec3(0.2f, 0.22f, 0.26f));
    f.add("fogStart", values.fogStart, 20.f);
    f.add("fogEnd", values.fogEnd, 80.f);
    f.add("lightPool", values.lightPool, glm::vec4(0.f, 0.f, 1.f, 1.f));
    f.add("lightPoolOutside", values.lightPoolOutside, 1.f);
}

} // namespace engine
