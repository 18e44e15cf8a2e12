/*
 * Binds the career screens' classes to the type names that scene files use for them. The strings
 * are lookup keys: if a class is renamed, its string must stay, or scenes that name it no longer
 * match.
 */
#include "career/CareerComponents.h"

#include "career/ChampionshipUI.h"
#include "career/ClubUI.h"
#include "career/DailyLoginUI.h"
#include "career/GameMenuController.h"
#include "career/GameMenuUI.h"
#include "career/InfomationUI.h"
#include "career/NewsAdapter.h"
#include "career/RankingUI.h"

#include "engine/core/ComponentRegistry.h"

void registerCareerComponents() {
    auto& registry = engine::ComponentRegistry::instance();
    registry.add<GameMenuUI>("GameMenuUI");
    registry.add<RankingUI>("RankingUI");
    registry.add<DailyLoginUI>("DailyLoginUI");
    registry.add<ClubUI>("ClubUI");
    registry.add<GameMenuController>("GameMenuController");
    registry.add<InfomationUI>("InfomationUI");
    registry.add<NewsAdapter>("NewsAdapter");
    registry.add<ChampionshipUI>("ChampionshipUI");
}
