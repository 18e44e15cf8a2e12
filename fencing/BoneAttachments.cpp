#include "fencing/BoneAttachments.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ObjectBuilder.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

void BoneAttachments::configure(const engine::SceneData& data) {
    if (data.has("attach") && data.json()["attach"].is_array()) attach_ = data.json()["attach"];
}

void BoneAttachments::awake() {
    const std::string where = "BoneAttachments on '" + gameObject().name() + "'";
    for (const auto& entry : attach_) {
        if (!entry.is_object() || !entry.contains("bone") || !entry["bone"].is_string()) {
            engine::Log::error(where + ": an entry needs a \"bone\" name");
            continue;
        }
        const std::string bone = entry["bone"].get<std::string>();
        engine::Transform* target = transform().find(bone);
        if (!target)
            if (engine::GameObject* g = gameObject().findDescendant(bone)) target = &g->transform();
        if (!target) {
            engine::Log::error(where + ": no bone '" + bone + "' on the model");
            continue;
        }
        engine::GameObject& boneObj = target->gameObject();
        if (auto tag = entry.find("tag"); tag != entry.end() && tag->is_string())
            boneObj.setTag(tag->get<std::string>());
        if (auto layer = entry.find("layer"); layer != entry.end() && layer->is_number_integer())
            boneObj.setLayer(layer->get<int>());
        if (auto comps = entry.find("components"); comps != entry.end() && comps->is_array()) {
            for (const auto& cj : *comps) {
                const std::string type = cj.is_object() ? cj.value("type", "") : "";
                auto comp = engine::ComponentRegistry::instance().create(type);
                if (!comp) {
                    engine::Log::error(where + " bone '" + bone + "': unknown component type '" + type + "'");
                    continue;
                }
                comp->configure(engine::SceneData(cj));
                boneObj.addComponent(std::move(comp));
            }
        }
        auto children = entry.find("children");
        if (children == entry.end() || !children->is_array()) continue;
        engine::ObjectBuilder builder(gameObject().world(), where + " bone '" + bone + "'");
        for (const auto& child : *children)
            builder.build(child, target);
    }
}
