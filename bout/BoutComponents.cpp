/*
 * Ties the bout's classes to the names that scene files use for them, and connects the fencers'
 * score hook to the bout's score display.
 */
#include "bout/BoutComponents.h"

#include "bout/BoutRecorder.h"
#include "bout/FightController.h"
#include "bout/FightSceneController.h"
#include "bout/GameFinishUI.h"
#include "bout/GameStart.h"
#include "bout/Judgment.h"
#include "bout/PauseController.h"
#include "bout/ScoreShow.h"
#include "bout/SuddenDeathBanner.h"
#include "bout/TrainScoreShow.h"
#include "bout/_GameFinishCondition.h"
#include "engine/core/ComponentRegistry.h"
#include "fencing/ScoreDisplayHook.h"

void registerBoutComponents() {
    auto& registry = engine::ComponentRegistry::instance();
    // The strings are what scene files refer to, so renaming a class must not change its string
    // here.
    registry.add<Judgment>("Judgment");
    registry.add<FightSceneController>("FightSceneController");
    registry.add<FightController>("FightController");
    registry.add<PauseController>("PauseController");
    registry.add<GameStart>("GameStart");
    registry.add<TrainScoreShow>("TrainScoreShow");
    registry.add<GameFinishUI>("GameFinishUI");
    registry.add<_GameFinishCondition>("_GameFinishCondition");
    registry.add<BoutRecorder>("BoutRecorder");
    registry.add<SuddenDeathBanner>("SuddenDeathBanner");
    // Set from the bout's side, so the hook's caller needs no knowledge of ScoreShow.
    ScoreDisplayHook::ScoreChange = &ScoreShow::ScoreChange;
}
