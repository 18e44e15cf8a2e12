/*
 * Makes the animation player and the model component known to the shared component registry, each
 * under its scene name.
 */
#include "engine/animation/AnimationComponents.h"

#include "engine/animation/Animation.h"
#include "engine/animation/Model.h"
#include "engine/core/ComponentRegistry.h"

namespace engine {

void registerAnimationComponents() {
    auto& registry = ComponentRegistry::instance();
    registry.add<Animation>("Animation");
    registry.add<Model>("Model");
}

} // namespace engine
