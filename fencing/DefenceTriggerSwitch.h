#pragma once

#include "engine/core/Object.h"

namespace engine {
class Collider;
}

// Enables or disables a fencer's defence trigger, when it has one.
void SetDefenceTriggerEnabled(const engine::Ref<engine::Collider>& trigger, bool enabled);
