/*
 * Drives a scoreboard made of four materials, two digits and two lamps. start() loads them first
 * and then sets the resting look, which depends on the active scene. A later score changes a digit
 * at once and starts a routine that lights the same side's lamp, waits and darkens it. A material
 * that failed to load is skipped when tinting or setting a digit, so the rest of the board still
 * works.
 */
#include "bout/TrainScoreShow.h"

#include "bout/ScoreShow.h"
#include "engine/core/Engine.h"
#include "engine/render/Material.h"
#include "framework/SceneName.h"

namespace {
const glm::vec4 kGreen(0.f, 1.f, 0.f, 1.f);
const glm::vec4 kRed(1.f, 0.f, 0.f, 1.f);
const glm::vec4 kBlack(0.f, 0.f, 0.f, 1.f);

void Tint(const std::shared_ptr<engine::Material>& lamp, const glm::vec4& colour) {
    if (lamp) lamp->setColor("_TintColor", colour);
}
} // namespace

void TrainScoreShow::declareFields(engine::SceneFields& f) {
    f.add("lightUpTime", lightUpTime, 1.f);
}

void TrainScoreShow::start() {
    InitiateData();
    if (engine::Engine::instance().scenes().activeSceneName() == SceneName::MainMenuScene)
        InitiateGameMenuScoreAndLamp();
    else
        InitiateScoreAndLamp();
}

void TrainScoreShow::InitiateData() {
    playerScore = ScoreShow::LoadScoreMaterial("TrainPlayerScore");
    enemyScore = ScoreShow::LoadScoreMaterial("TrainEnemyScore");
    playerLamp = ScoreShow::LoadScoreMaterial("TrainPlayerLamp");
    enemyLamp = ScoreShow::LoadScoreMaterial("TrainEnemyLamp");
}

void TrainScoreShow::InitiateGameMenuScoreAndLamp() {
    Tint(playerLamp, kGreen);
    Tint(enemyLamp, kRed);
    ScoreShow::ScoreChange(0, playerScore);
    ScoreShow::ScoreChange(0, enemyScore);
}

void TrainScoreShow::InitiateScoreAndLamp() {
    Tint(playerLamp, kBlack);
    Tint(enemyLamp, kBlack);
    ScoreShow::ScoreChange(0, playerScore);
    ScoreShow::ScoreChange(0, enemyScore);
}

void TrainScoreShow::PlayerGetScore(int score) {
    ScoreShow::ScoreChange(score, playerScore);
    startRoutine(PlayerLampLightUp());
}

void TrainScoreShow::EnemyGetScore(int score) {
    ScoreShow::ScoreChange(score, enemyScore);
    startRoutine(EnemyLampLightUp());
}

engine::Routine TrainScoreShow::PlayerLampLightUp() {
    // Not a coroutine itself: it hands back the routine of LampLightUp(), with the lit time read
    // at this moment.
    return LampLightUp(playerLamp, kGreen, lightUpTime);
}

engine::Routine TrainScoreShow::EnemyLampLightUp() {
    return LampLightUp(enemyLamp, kRed, lightUpTime);
}

// Parameters are taken by value so that the coroutine keeps its own copies; a reference could
// dangle while the routine is still waiting.
engine::Routine TrainScoreShow::LampLightUp(std::shared_ptr<engine::Material> lamp, glm::vec4 colour,
                                            float time) {
    Tint(lamp, colour);
    co_await engine::WaitSeconds{time};
    Tint(lamp, kBlack);
}
