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
    f.add("groundAmbient", values.groundAmbient, values.ambient * 0.55f);
    f.add("fog", values.fog, f.given("fogColor"));
    f.add("fogColor", values.fogColor, glm::vec3(0.2f, 0.22f, 0.26f));
    f.add("fogStart", values.fogStart, 20.f);
    f.add("fogEnd", values.fogEnd, 80.f);
}

} // namespace engine
