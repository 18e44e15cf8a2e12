/*
 * Looks up factories by type name and builds a new component on each create(), or gives nullptr
 * for an unknown name.
 */
#include "engine/core/ComponentRegistry.h"

#include "engine/core/Component.h"

namespace engine {

ComponentRegistry& ComponentRegistry::instance() {
    // Built on the first call, so modules can register regardless of static initialisation order.
    static ComponentRegistry registry;
    return registry;
}

void ComponentRegistry::add(const std::string& typeName, Factory factory) {
    // Registering a name again replaces its earlier factory.
    factories_[typeName] = std::move(factory);
}

bool ComponentRegistry::has(const std::string& typeName) const {
    return factories_.count(typeName) != 0;
}

std::unique_ptr<Component> ComponentRegistry::create(const std::string& typeName) const {
    auto it = factories_.find(typeName);
    return it == factories_.end() ? nullptr : it->second();
}

std::vector<std::string> ComponentRegistry::typeNames() const {
    std::vector<std::string> out;
    // The map is ordered, so the names come out sorted.
    for (auto& [k, v] : factories_)
        out.push_back(k);
    return out;
}

} // namespace engine
