#include "engine/render/RenderSettings.h"

#include "engine/core/World.h"

namespace engine {

RenderSettings::Values RenderSettings::active() {
    if (World* w = World::current())
        if (auto* s = w->findObjectOfType<RenderSettings>()) return s->values;
    return Values{};
}

void RenderSettings::configure(const SceneData& data) {
    values.ambient = data.getVec3("ambient", values.ambient);
    values.groundAmbient = data.has("groundAmbient") ? data.getVec3("groundAmbient") : values.ambient * 0.55f;
    values.fog = data.getBool("fog", data.has("fogColor"));
    values.fogColor = data.getVec3("fogColor", values.fogColor);
    values.fogStart = data.getFloat("fogStart", values.fogStart);
    values.fogEnd = data.getFloat("fogEnd", values.fogEnd);
}

} // namespace engine
