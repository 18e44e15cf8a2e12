/*
 * Appends one finished mini-game to the "minigames" list of the run report and, if
 * LaunchOptions::quitAfterBout is set, starts a delayed quit as a routine on the owner.
 */
#include "minigames/MiniGameReport.h"

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/RunReport.h"
#include "framework/GameData.h"
#include "framework/LaunchOptions.h"

#include <cmath>

const char* MiniGameReport::DifficultyName() {
    switch (GameData::MiniGameMode) {
    case MiniGameMode::Normal:
        return "Normal";
    case MiniGameMode::Hard:
        return "Hard";
    // Every mode other than Normal and Hard is reported as "Easy", including one added later
    // without a case here.
    default:
        return "Easy";
    }
}

void MiniGameReport::Record(engine::Component& owner, const std::string& game, int score, int gold,
                            float seconds) {
    engine::RunReport::append("minigames", nlohmann::json{
                                               {"game", game},
                                               {"difficulty", DifficultyName()},
                                               {"score", score},
                                               {"gold", gold},
                                               {"seconds", std::round(seconds * 100.f) / 100.f},
                                           });
    if (LaunchOptions::quitAfterBout) owner.startRoutine(QuitSoon());
}

// The routine runs on the owner, which therefore has to last through kQuitDelay for the quit to be
// requested.
engine::Routine MiniGameReport::QuitSoon() {
    co_await engine::WaitSeconds{kQuitDelay};
    engine::Engine::instance().requestQuit();
}
