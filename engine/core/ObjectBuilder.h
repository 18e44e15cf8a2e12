#pragma once

#include <nlohmann/json.hpp>

#include <string>

namespace engine {

class GameObject;
class Transform;
class World;

// Builds scene objects from their data description. Problems in the data (an unknown
// component type, a malformed field, a missing template) are logged with the file and
// object they concern; the rest of the tree is still built.
//
// Object fields: "name", "tag", "layer", "active", "static", "position", "rotation"
// (Euler degrees), "scale", "components" ([{"type": T, ...fields}]), "children", and
// "template" (instantiate that template here, then apply this node's fields on top).
class ObjectBuilder {
public:
    ObjectBuilder(World& world, std::string source) : world_(world), source_(std::move(source)) {}

    GameObject* build(const nlohmann::json& node, Transform* parent);

private:
    void apply(GameObject& obj, const nlohmann::json& node);
    std::string where(const nlohmann::json& node) const;

    World& world_;
    std::string source_;
    int depth_ = 0;
};

} // namespace engine
