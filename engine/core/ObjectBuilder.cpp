#include "engine/core/ObjectBuilder.h"

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/SceneData.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "engine/resources/Resources.h"

namespace engine {

namespace {
constexpr int kMaxTemplateDepth = 16;

bool readVec3(const nlohmann::json& node, const char* key, glm::vec3& out) {
    auto it = node.find(key);
    if (it == node.end()) return false;
    if (!it->is_array() || it->size() != 3 || !(*it)[0].is_number() || !(*it)[1].is_number() ||
        !(*it)[2].is_number())
        return false;
    out = glm::vec3((*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>());
    return true;
}
} // namespace

std::string ObjectBuilder::where(const nlohmann::json& node) const {
    std::string name = node.is_object() && node.contains("name") && node["name"].is_string()
                           ? node["name"].get<std::string>()
                           : std::string("?");
    return source_ + ", object '" + name + "'";
}

GameObject* ObjectBuilder::build(const nlohmann::json& node, Transform* parent) {
    if (!node.is_object()) {
        Log::error(source_ + ": an object entry is not a JSON object");
        return nullptr;
    }
    world_.beginBatch();
    GameObject* obj = nullptr;
    if (auto it = node.find("template"); it != node.end()) {
        if (!it->is_string()) {
            Log::error(where(node) + ": \"template\" must be a template name");
        } else if (depth_ >= kMaxTemplateDepth) {
            Log::error(where(node) + ": templates nest too deeply (a template that includes itself?)");
        } else {
            auto tpl = Resources::current().loadTemplate(it->get<std::string>());
            if (!tpl) {
                Log::error(where(node) + ": template '" + it->get<std::string>() + "' not found");
            } else {
                ++depth_;
                ObjectBuilder inner(world_, tpl->source());
                inner.depth_ = depth_;
                obj = inner.build(tpl->root(), parent);
                --depth_;
            }
        }
    }
    if (!obj) {
        std::string name = node.contains("name") && node["name"].is_string() ? node["name"].get<std::string>()
                                                                             : std::string("GameObject");
        obj = world_.createObject(name, parent);
    }
    apply(*obj, node);
    world_.endBatch();
    return obj;
}

void ObjectBuilder::apply(GameObject& obj, const nlohmann::json& node) {
    if (auto it = node.find("name"); it != node.end() && it->is_string()) obj.setName(it->get<std::string>());
    if (auto it = node.find("tag"); it != node.end() && it->is_string()) obj.setTag(it->get<std::string>());
    if (auto it = node.find("layer"); it != node.end()) {
        if (it->is_number_integer() && it->get<int>() >= 0 && it->get<int>() < 32)
            obj.setLayer(it->get<int>());
        else
            Log::error(where(node) + ": \"layer\" must be an integer from 0 to 31");
    }
    if (auto it = node.find("static"); it != node.end() && it->is_boolean()) obj.setStatic(it->get<bool>());
    glm::vec3 v;
    if (node.contains("position")) {
        if (readVec3(node, "position", v))
            obj.transform().setLocalPosition(v);
        else
            Log::error(where(node) + ": \"position\" must be [x, y, z]");
    }
    if (node.contains("rotation")) {
        if (readVec3(node, "rotation", v))
            obj.transform().setLocalEulerAngles(v);
        else
            Log::error(where(node) + ": \"rotation\" must be [x, y, z] in degrees");
    }
    if (node.contains("scale")) {
        if (readVec3(node, "scale", v))
            obj.transform().setLocalScale(v);
        else
            Log::error(where(node) + ": \"scale\" must be [x, y, z]");
    }
    if (auto it = node.find("components"); it != node.end()) {
        if (!it->is_array()) {
            Log::error(where(node) + ": \"components\" must be a list");
        } else {
            for (auto& cj : *it) {
                if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string()) {
                    Log::error(where(node) + ": a component entry needs a \"type\" name");
                    continue;
                }
                std::string type = cj["type"].get<std::string>();
                auto comp = ComponentRegistry::instance().create(type);
                if (!comp) {
                    Log::error(where(node) + ": unknown component type '" + type + "'");
                    continue;
                }
                // Inside the batch the creation hook waits, so the component reads its scene
                // data already attached to its object.
                Component* added = obj.addComponent(std::move(comp));
                SceneFields fields(cj);
                added->declareFields(fields);
                // Components still reading everything in configure() declare nothing yet;
                // their entries are not checked.
                if (!fields.declared().empty())
                    for (auto& p : fields.problems())
                        Log::error(where(node) + ", component " + type + ": field '" + p.field +
                                   "': " + p.message);
                added->configure(SceneData(cj));
            }
        }
    }
    if (auto it = node.find("children"); it != node.end()) {
        if (!it->is_array()) {
            Log::error(where(node) + ": \"children\" must be a list");
        } else {
            for (auto& ch : *it)
                build(ch, &obj.transform());
        }
    }
    // Activation last, so that an inactive object's components wait for their creation hook.
    if (auto it = node.find("active"); it != node.end() && it->is_boolean()) obj.setActive(it->get<bool>());
}

} // namespace engine
