/*
 * Replays the badge's two slide-in tweens whenever the component is enabled, using the references
 * that awake looked up.
 */
#include "platform/ADFree.h"

#include "engine/core/GameObject.h"
#include "engine/ui/TweenPosition.h"

namespace {
engine::TweenPosition* TweenOf(engine::Transform& root, const char* child) {
    engine::Transform* at = root.find(child);
    return at ? at->gameObject().getComponent<engine::TweenPosition>() : nullptr;
}
} // namespace

void ADFree::awake() {
    tween_1.reset(TweenOf(transform(), "ADFree_1"));
    tween_2.reset(TweenOf(transform(), "ADFree_2"));
}

void ADFree::onEnable() {
    for (engine::TweenPosition* tween : {tween_1.get(), tween_2.get()}) {
        if (!tween) continue;
        // Rewound first, as a tween already at its end would have nothing left to play.
        tween->resetToBeginning();
        tween->playForward();
    }
}
