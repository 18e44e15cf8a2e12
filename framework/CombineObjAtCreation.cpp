/*
 * Hands its own object to static batching once, on awake.
 */
#include "framework/CombineObjAtCreation.h"

#include "engine/render/StaticBatching.h"

void CombineObjAtCreation::awake() {
    engine::StaticBatching::combine(gameObject());
}
