/*
 * Ties the guide's component classes to the names that scene files use. The string is the lookup
 * key, so renaming a class must leave its string alone.
 */
#include "tutorial/TutorialComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "tutorial/GuideAutoplayBot.h"
#include "tutorial/GuideSceneController.h"
#include "tutorial/NewbieGuideController.h"
#include "tutorial/NewbieGuideUIAnimation.h"

void registerTutorialComponents() {
    auto& registry = engine::ComponentRegistry::instance();
    registry.add<GuideSceneController>("GuideSceneController");
    registry.add<NewbieGuideController>("NewbieGuideController");
    registry.add<NewbieGuideUIAnimation>("NewbieGuideUIAnimation");
    registry.add<GuideAutoplayBot>("GuideAutoplayBot");
}
