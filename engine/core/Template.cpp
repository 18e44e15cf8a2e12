/*
 * Names a template from its JSON root, or from its source when that has no string name, and builds
 * its tree in the current world, giving nullptr when there is none.
 */
#include "engine/core/Template.h"

#include "engine/core/ObjectBuilder.h"
#include "engine/core/World.h"

namespace engine {

std::string Template::name() const {
    if (root_.is_object() && root_.contains("name") && root_["name"].is_string())
        return root_["name"].get<std::string>();
    return source_;
}

GameObject* Template::instantiate(Transform* parent) const {
    World* world = World::current();
    if (!world) return nullptr;
    ObjectBuilder builder(*world, source_);
    return builder.build(root_, parent);
}

} // namespace engine
