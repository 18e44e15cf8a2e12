/*
 * Enters the components of both mini-games in the shared ComponentRegistry, each under a string
 * equal to its class name.
 */
#include "minigames/MinigamesComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "minigames/BubbleController.h"
#include "minigames/HitBubblePlayerController.h"
#include "minigames/HitBubbleWeaponDetector.h"
#include "minigames/HitBubblesManager.h"
#include "minigames/HitBubblesUIController.h"
#include "minigames/ReactionAnimator.h"
#include "minigames/ReactionController.h"
#include "minigames/ReactionGameController.h"

void registerMinigamesComponents() {
    auto& registry = engine::ComponentRegistry::instance();
    // The key is a plain string, not tied to the class by the compiler: renaming a class leaves
    // its key as it was, and changing a key affects whatever looks the component up by that name.
    registry.add<HitBubblesManager>("HitBubblesManager");
    registry.add<HitBubblesUIController>("HitBubblesUIController");
    registry.add<HitBubblePlayerController>("HitBubblePlayerController");
    registry.add<HitBubbleWeaponDetector>("HitBubbleWeaponDetector");
    registry.add<BubbleController>("BubbleController");
    registry.add<ReactionController>("ReactionController");
    registry.add<ReactionGameController>("ReactionGameController");
    registry.add<ReactionAnimator>("ReactionAnimator");
}
