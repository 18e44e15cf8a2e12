#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Component;

// Maps the type names used in scene and template files to component factories. Each
// module registers its components once at start-up.
class ComponentRegistry {
public:
    using Factory = std::function<std::unique_ptr<Component>()>;

    static ComponentRegistry& instance();

    template <class T> void add(const std::string& typeName) {
        add(typeName, [] { return std::unique_ptr<Component>(new T()); });
    }
    void add(const std::string& typeName, Factory factory);
    bool has(const std::string& typeName) const;
    std::unique_ptr<Component> create(const std::string& typeName) const;
    std::vector<std::string> typeNames() const;

private:
    std::map<std::string, Factory> factories_;
};

} // namespace engine
