/*
 * Turns JSON object nodes into GameObjects in a World, or walks the same nodes without a World and
 * collects what is wrong with them. build() creates the object or instantiates its template, then
 * apply() sets the fields, adds the components and calls build() again for the children. check()
 * runs checkTree() instead, which passes a null object to components() so that only the checks
 * happen. Both walks keep path_ at the current node for where() and put the parent's path back on
 * leaving.
 */
#include "engine/core/ObjectBuilder.h"

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/SceneData.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "engine/resources/Resources.h"

#include <algorithm>
#include <array>

namespace engine {

namespace {
// Counts nested templates, not children: each inner template builder gets depth_ + 1. A template
// that includes itself is loaded at depths 0 to 15 and refused at 16, where a plain object takes
// its place.
constexpr int kMaxTemplateDepth = 16;

// components() reports any key outside this list as unknown, so a field newly read by apply() must
// be added here too.
constexpr std::array<const char*, 11> kObjectFields = {"name",       "tag",      "layer",    "active",
                                                       "static",     "position", "rotation", "scale",
                                                       "components", "children", "template"};

// Accepts exactly three numbers and otherwise leaves out untouched, so apply() can skip the setter
// and components() can report the field from the same result.
bool readVec3(const nlohmann::json& node, const char* key, glm::vec3& out) {
    auto it = node.find(key);
    if (it == node.end()) return false;
    if (!it->is_array() || it->size() != 3 || !(*it)[0].is_number() || !(*it)[1].is_number() ||
        !(*it)[2].is_number())
        return false;
    out = glm::vec3((*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>());
    return true;
}

std::string nameOf(const nlohmann::json& node) {
    return node.is_object() && node.contains("name") && node["name"].is_string()
               ? node["name"].get<std::string>()
               : std::string("?");
}
} // namespace

std::string ObjectBuilder::where() const {
    return source_ + ": object '" + path_ + "'";
}

// An empty path_ means a top-level node, which gets no leading slash: "A" at the top, "A/B" for
// its child, "A/?" for a child without a text name.
std::string ObjectBuilder::childPath(const nlohmann::json& node) const {
    return path_.empty() ? nameOf(node) : path_ + "/" + nameOf(node);
}

void ObjectBuilder::problem(const std::string& text) {
    if (found_)
        found_->push_back(text);
    else
        Log::error(text);
}

GameObject* ObjectBuilder::build(const nlohmann::json& node, Transform* parent) {
    if (!node.is_object()) {
        Log::error(source_ + ": an object entry is not a JSON object");
        return nullptr;
    }
    // From here on there is no early return, because path_ has to be restored and the batch closed
    // even when the template fails. Children and templates open their own batches inside this one.
    const std::string parentPath = path_;
    path_ = childPath(node);
    world_->beginBatch();
    GameObject* obj = nullptr;
    if (auto it = node.find("template"); it != node.end()) {
        if (!it->is_string()) {
            problem(where() + ": \"template\" must be a template name");
        } else if (depth_ >= kMaxTemplateDepth) {
            problem(where() + ": templates nest too deeply (a template that includes itself?)");
        } else {
            auto tpl = Resources::current().loadTemplate(it->get<std::string>());
            if (!tpl) {
                problem(where() + ": template '" + it->get<std::string>() + "' not found");
            } else {
                // The template gets a builder of its own, so its problems name the template's
                // source and start from an empty path. The template's root is placed directly
                // under parent and becomes this node's object.
                ObjectBuilder inner(*world_, tpl->source());
                inner.depth_ = depth_ + 1;
                obj = inner.build(tpl->root(), parent);
            }
        }
    }
    // Also reached when the template failed, so the node's own fields and children still have an
    // object to go to.
    if (!obj) {
        std::string name = node.contains("name") && node["name"].is_string() ? node["name"].get<std::string>()
                                                                             : std::string("GameObject");
        obj = world_->createObject(name, parent);
    }
    apply(*obj, node);
    world_->endBatch();
    path_ = parentPath;
    return obj;
}

// For a template instance this is the second pass over the same object: the inner builder has
// applied the template's root, so values given here override it and fields left out keep the
// template's. Values of the wrong kind are skipped without a message because components() reports
// them.
void ObjectBuilder::apply(GameObject& obj, const nlohmann::json& node) {
    if (auto it = node.find("name"); it != node.end() && it->is_string()) obj.setName(it->get<std::string>());
    if (auto it = node.find("tag"); it != node.end() && it->is_string()) obj.setTag(it->get<std::string>());
    if (auto it = node.find("layer");
        it != node.end() && it->is_number_integer() && it->get<int>() >= 0 && it->get<int>() < 32)
        obj.setLayer(it->get<int>());
    if (auto it = node.find("static"); it != node.end() && it->is_boolean()) obj.setStatic(it->get<bool>());
    glm::vec3 v;
    if (readVec3(node, "position", v)) obj.transform().setLocalPosition(v);
    if (readVec3(node, "rotation", v)) obj.transform().setLocalEulerAngles(v);
    if (readVec3(node, "scale", v)) obj.transform().setLocalScale(v);
    components(&obj, node);
    if (auto it = node.find("children"); it != node.end() && it->is_array())
        for (auto& ch : *it)
            build(ch, &obj.transform());
    // Activation last, so that an inactive object's components wait for their creation hook.
    if (auto it = node.find("active"); it != node.end() && it->is_boolean()) obj.setActive(it->get<bool>());
}

// With a null obj nothing is added to a world, and found_ must be set because it is dereferenced
// for checkComponent(). Callers have already made sure that node is an object.
void ObjectBuilder::components(GameObject* obj, const nlohmann::json& node) {
    for (auto it = node.begin(); it != node.end(); ++it)
        if (std::none_of(kObjectFields.begin(), kObjectFields.end(),
                         [&](const char* k) { return it.key() == k; }))
            problem(where() + ": field '" + it.key() + "': unknown field");
    auto expect = [&](const char* key, bool ok, const char* what) {
        if (node.contains(key) && !ok) problem(where() + ": field '" + key + "': expects " + what);
    };
    // The contains() test must come first: node is const, and operator[] on a const JSON object
    // requires the key to exist.
    auto is = [&](const char* key, auto test) { return node.contains(key) && test(node[key]); };
    glm::vec3 v;
    expect("name", is("name", [](auto& j) { return j.is_string(); }), "a text");
    expect("tag", is("tag", [](auto& j) { return j.is_string(); }), "a text");
    expect("layer",
           is("layer",
              [](auto& j) {
                  return j.is_number_integer() && j.template get<int>() >= 0 && j.template get<int>() < 32;
              }),
           "a whole number from 0 to 31");
    expect("active", is("active", [](auto& j) { return j.is_boolean(); }), "true or false");
    expect("static", is("static", [](auto& j) { return j.is_boolean(); }), "true or false");
    expect("position", readVec3(node, "position", v), "[x, y, z]");
    expect("rotation", readVec3(node, "rotation", v), "[x, y, z] in degrees");
    expect("scale", readVec3(node, "scale", v), "[x, y, z]");
    expect("children", is("children", [](auto& j) { return j.is_array(); }), "a list of objects");
    auto list = node.find("components");
    if (list == node.end()) return;
    if (!list->is_array()) {
        problem(where() + ": field 'components': expects a list of components");
        return;
    }
    for (auto& cj : *list) {
        if (!obj) {
            checkComponent(cj, where(), source_, path_, *found_);
            continue;
        }
        if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string()) {
            problem(where() + ": a component entry needs a \"type\" name");
            continue;
        }
        std::string type = cj["type"].get<std::string>();
        auto comp = ComponentRegistry::instance().create(type);
        if (!comp) {
            problem(where() + ": unknown component type '" + type + "'");
            continue;
        }
        const std::string at = where() + ", component " + type + ": field '";
        if (cj.contains("enabled") && !cj["enabled"].is_boolean())
            problem(at + "enabled': expects true or false");
        // Inside the batch the creation hook waits, so the component reads its scene data
        // already attached to its object.
        Component* added = obj->addComponent(std::move(comp));
        for (auto& p : configure(*added, cj))
            problem(at + p.field + "': " + p.message);
        // Only an explicit false disables the component, and only after its fields have been
        // configured.
        if (auto e = cj.find("enabled"); e != cj.end() && e->is_boolean() && !e->get<bool>())
            added->setEnabled(false);
    }
}

std::vector<SceneFields::Problem> ObjectBuilder::configure(Component& component,
                                                           const nlohmann::json& entry) {
    SceneFields fields(entry);
    // The declared fields come first, so the component's own configure() runs with them in place
    // and can read further data from the raw entry.
    component.declareFields(fields);
    component.configure(SceneData(entry));
    return fields.problems();
}

void ObjectBuilder::checkTree(const nlohmann::json& node) {
    if (!node.is_object()) {
        problem(source_ + ": an object entry is not a JSON object");
        return;
    }
    const std::string parentPath = path_;
    path_ = childPath(node);
    // Only the presence of the template file is tested. It is not opened, so a template that
    // includes itself cannot make this walk endless.
    if (auto it = node.find("template"); it != node.end()) {
        if (!it->is_string())
            problem(where() + ": field 'template': expects a template name");
        else if (!Resources::current().resolve(
                     std::string(Resources::kTemplateFolder) + it->get<std::string>(), {".json"}))
            problem(where() + ": template '" + it->get<std::string>() + "' not found");
    }
    components(nullptr, node);
    if (auto it = node.find("children"); it != node.end() && it->is_array())
        for (auto& ch : *it)
            checkTree(ch);
    path_ = parentPath;
}

std::vector<std::string> ObjectBuilder::check(const nlohmann::json& node, const std::string& source,
                                              const std::string& parentPath) {
    std::vector<std::string> out;
    // This constructor leaves world_ null, so the checker must stay on the checkTree() path.
    // Setting found_ makes problem() fill the list instead of the log.
    ObjectBuilder checker(source);
    checker.found_ = &out;
    checker.path_ = parentPath;
    checker.checkTree(node);
    return out;
}

void ObjectBuilder::checkComponent(const nlohmann::json& entry, const std::string& where,
                                   const std::string& source, const std::string& path,
                                   std::vector<std::string>& problems) {
    if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string()) {
        problems.push_back(where + ": a component entry needs a \"type\" name");
        return;
    }
    const std::string type = entry["type"].get<std::string>();
    // This instance is never attached to an object; it only tells which fields its type declares
    // and checks its nested data.
    auto comp = ComponentRegistry::instance().create(type);
    if (!comp) {
        problems.push_back(where + ": unknown component type '" + type + "'");
        return;
    }
    SceneFields fields;
    comp->declareFields(fields);
    for (auto& p : SceneFields::check(entry, fields.declared()))
        problems.push_back(where + ", component " + type + ": field '" + p.field + "': " + p.message);
    if (entry.contains("enabled") && !entry["enabled"].is_boolean())
        problems.push_back(where + ", component " + type + ": field 'enabled': expects true or false");
    comp->checkNested(entry, source, path, problems);
}

} // namespace engine
