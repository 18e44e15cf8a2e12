#include "career/CareerComponents.h"

#include "career/GameMenuController.h"
#include "career/InfomationUI.h"
#include "career/NewsAdapter.h"
#include "career/PlayBoutButton.h"

#include "engine/core/ComponentRegistry.h"

void registerCareerComponents() {
    auto& registry = engine::ComponentRegistry::instance();
    registry.add<PlayBoutButton>("PlayBoutButton");
    registry.add<GameMenuController>("GameMenuController");
    registry.add<InfomationUI>("InfomationUI");
    registry.add<NewsAdapter>("NewsAdapter");
}
