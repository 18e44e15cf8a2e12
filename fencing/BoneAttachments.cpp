/*
 * Reads a list of bone entries from scene data and applies each to a live model. configure() must
 * run first, since it stores the list that awake() later walks: bone lookup, tag and layer, the
 * bone's own components, then child objects. checkNested() goes over the same format without a
 * model and only collects messages. In both passes an entry without a bone name is reported and
 * skipped, and the following entries are still handled.
 */
#include "fencing/BoneAttachments.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ObjectBuilder.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

#include <algorithm>
#include <iterator>

void BoneAttachments::declareFields(engine::SceneFields& f) {
    // [{"bone": ..., ...}]: read in configure().
    f.declare("attach", engine::SceneFields::Kind::Json);
}

void BoneAttachments::configure(const engine::SceneData& data) {
    // A value that is not an array is dropped here without a message, so attach_ stays an empty
    // array and awake() has nothing to loop over.
    if (data.has("attach") && data.json()["attach"].is_array()) attach_ = data.json()["attach"];
}

// Appends to `problems` and carries on, so one pass reports several faults. A missing list is
// valid, while a list of the wrong kind ends the check because there are no entries to visit.
void BoneAttachments::checkNested(const nlohmann::json& entry, const std::string& source,
                                  const std::string& path, std::vector<std::string>& problems) const {
    auto list = entry.find("attach");
    if (list == entry.end()) return;
    const std::string where = source + ": object '" + path + "', component BoneAttachments";
    if (!list->is_array()) {
        problems.push_back(where + ": field 'attach': expects a list of bone entries");
        return;
    }
    static const char* const kEntryFields[] = {"bone", "tag", "layer", "components", "children"};
    for (const auto& e : *list) {
        if (!e.is_object() || !e.contains("bone") || !e["bone"].is_string()) {
            problems.push_back(where + ": an entry of 'attach' needs a \"bone\" name");
            continue;
        }
        const std::string bone = e["bone"].get<std::string>();
        const std::string at = where + ", bone '" + bone + "'";
        // A misspelt key is reported but does not stop the entry: {"bone": "Hand", "layr": 3}
        // gives "field 'layr': unknown field", and its components and children are still checked.
        for (auto it = e.begin(); it != e.end(); ++it)
            if (std::find_if(std::begin(kEntryFields), std::end(kEntryFields),
                             [&](const char* k) { return it.key() == k; }) == std::end(kEntryFields))
                problems.push_back(at + ": field '" + it.key() + "': unknown field");
        // The bone is found on the model when the fencer is made: its path is not known here.
        const std::string bonePath = path + "/.../" + bone;
        if (auto comps = e.find("components"); comps != e.end() && comps->is_array())
            for (const auto& cj : *comps)
                engine::ObjectBuilder::checkComponent(cj, at, source, bonePath, problems);
        if (auto children = e.find("children"); children != e.end() && children->is_array())
            for (const auto& child : *children)
                for (auto& p : engine::ObjectBuilder::check(child, source, bonePath))
                    problems.push_back(std::move(p));
    }
}

void BoneAttachments::awake() {
    const std::string where = "BoneAttachments on '" + gameObject().name() + "'";
    for (const auto& entry : attach_) {
        if (!entry.is_object() || !entry.contains("bone") || !entry["bone"].is_string()) {
            engine::Log::error(where + ": an entry needs a \"bone\" name");
            continue;
        }
        const std::string bone = entry["bone"].get<std::string>();
        // The text is tried as a path first, then as a name among the descendants, so a bone deep
        // in the skeleton can be given by name alone.
        engine::Transform* target = transform().find(bone);
        if (!target)
            if (engine::GameObject* g = gameObject().findDescendant(bone)) target = &g->transform();
        if (!target) {
            engine::Log::error(where + ": no bone '" + bone + "' on the model");
            continue;
        }
        engine::GameObject& boneObj = target->gameObject();
        // A tag that is not a string, or a layer that is not an integer, is passed over and the
        // bone keeps the one it has.
        if (auto tag = entry.find("tag"); tag != entry.end() && tag->is_string())
            boneObj.setTag(tag->get<std::string>());
        if (auto layer = entry.find("layer"); layer != entry.end() && layer->is_number_integer())
            boneObj.setLayer(layer->get<int>());
        if (auto comps = entry.find("components"); comps != entry.end() && comps->is_array()) {
            for (const auto& cj : *comps) {
                // An item that is not an object, or has no "type", gets the empty string as its
                // type name. When create() returns nothing, only this component is skipped.
                const std::string type = cj.is_object() ? cj.value("type", "") : "";
                auto comp = engine::ComponentRegistry::instance().create(type);
                if (!comp) {
                    engine::Log::error(where + " bone '" + bone + "': unknown component type '" + type + "'");
                    continue;
                }
                // Fields have to be set before addComponent(), because the move leaves `comp`
                // empty. A field problem is logged, but the component is still added.
                for (const auto& p : engine::ObjectBuilder::configure(*comp, cj))
                    engine::Log::error(where + " bone '" + bone + "', component " + type + ": field '" +
                                       p.field + "': " + p.message);
                boneObj.addComponent(std::move(comp));
            }
        }
        auto children = entry.find("children");
        // Children come last, so the bone already has its tag, layer and components when objects
        // are built under it.
        if (children == entry.end() || !children->is_array()) continue;
        engine::ObjectBuilder builder(gameObject().world(), where + " bone '" + bone + "'");
        for (const auto& child : *children)
            builder.build(child, target);
    }
}
