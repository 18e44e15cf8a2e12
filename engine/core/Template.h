#pragma once

#include <nlohmann/json.hpp>

#include <memory>
#include <string>

namespace engine {

class GameObject;
class Transform;

// An object template: the description of an object tree (names, tags, layers,
// transforms, components with their scene data, children) to be instantiated into the
// current scene.
class Template {
public:
    Template(std::string source, nlohmann::json root) : source_(std::move(source)), root_(std::move(root)) {}

    const std::string& source() const { return source_; }
    const nlohmann::json& root() const { return root_; }
    std::string name() const;

    // Creates the tree under parent (or as a root object of the active scene). The
    // components' creation hooks run after the whole tree exists.
    GameObject* instantiate(Transform* parent = nullptr) const;

private:
    std::string source_;
    nlohmann::json root_;
};

} // namespace engine
