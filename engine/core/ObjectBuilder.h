#pragma once

#include "engine/core/SceneFields.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace engine {

class Component;
class GameObject;
class Transform;
class World;

// Builds scene objects from their data description. Problems in the data (an unknown
// component type, an unknown or mistyped field, a missing template) are logged as errors
// naming the file, the object's path within that file and the field; the rest of the tree
// is still built.
//
// Object fields: "name", "tag", "layer", "active", "static", "position", "rotation"
// (Euler degrees), "scale", "components" ([{"type": T, "enabled": bool, ...fields}]),
// "children", and "template" (instantiate that template here, then apply this node's
// fields on top: its components are added to the template's root, its children beside
// the template's).
class ObjectBuilder {
public:
    ObjectBuilder(World& world, std::string source) : world_(&world), source_(std::move(source)) {}

    GameObject* build(const nlohmann::json& node, Transform* parent);

    // Gives a component the fields of one component entry as a scene file does: its
    // declared fields (defaults, then the entry's values), then configure(). Returns the
    // entry's problems (unknown fields, values of the wrong kind).
    static std::vector<SceneFields::Problem> configure(Component& component, const nlohmann::json& entry);

    // Describe mode: checks the object tree of a scene or template file (`source` names
    // it) against the fields its components declare, building nothing. One line per
    // problem, as build() logs them: "<file>: object 'A/B/C', component T: field 'f': ...".
    // A "template" a node names must exist; its own file is checked on its own.
    // `parentPath` is the path of the object the node is placed under, if any.
    static std::vector<std::string> check(const nlohmann::json& node, const std::string& source,
                                          const std::string& parentPath = "");
    // Describe mode for one component entry: its type must exist and its fields be declared
    // and of their kind. `where` opens each problem ("<file>: object 'A/B'").
    static void checkComponent(const nlohmann::json& entry, const std::string& where,
                               const std::string& source, const std::string& path,
                               std::vector<std::string>& problems);

private:
    explicit ObjectBuilder(std::string source) : source_(std::move(source)) {}
    void apply(GameObject& obj, const nlohmann::json& node);
    // Checks the object fields of a node and the fields of its components (both modes);
    // in apply mode also adds the components to obj.
    void components(GameObject* obj, const nlohmann::json& node);
    void checkTree(const nlohmann::json& node);
    void problem(const std::string& text);
    std::string where() const;
    std::string childPath(const nlohmann::json& node) const;

    World* world_ = nullptr; // null in describe mode
    std::string source_;
    std::string path_; // the current object's path within the file
    int depth_ = 0;
    std::vector<std::string>* found_ = nullptr; // describe mode: the problems
};

} // namespace engine
