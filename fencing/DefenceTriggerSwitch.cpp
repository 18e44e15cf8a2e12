/*
 * Sets a collider's enabled state only when it differs; an empty reference is ignored.
 */
#include "fencing/DefenceTriggerSwitch.h"

#include "engine/physics/Collider.h"

void SetDefenceTriggerEnabled(const engine::Ref<engine::Collider>& trigger, bool enabled) {
    if (engine::Collider* c = trigger.get(); c && c->enabled() != enabled) c->setEnabled(enabled);
}
