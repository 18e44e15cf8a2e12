#pragma once

#include "engine/core/Component.h"

#include <memory>

namespace engine {
class Material;
}

// A second scoreboard with two lamps (the main menu's training board). In the main menu
// the lamps glow green (player) and red (opponent); anywhere else they are dark. A score
// lights its side's lamp for lightUpTime seconds.
//
// Scene data: "lightUpTime" (seconds, default 1).
class TrainScoreShow : public engine::Component {
public:
    void declareFields(engine::SceneFields& f) override;
    void start() override;

    void InitiateData();
    void InitiateGameMenuScoreAndLamp();
    void InitiateScoreAndLamp();
    void PlayerGetScore(int score);
    void EnemyGetScore(int score);
    engine::Routine PlayerLampLightUp();
    engine::Routine EnemyLampLightUp();

    std::shared_ptr<engine::Material> playerScore;
    std::shared_ptr<engine::Material> enemyScore;
    std::shared_ptr<engine::Material> playerLamp;
    std::shared_ptr<engine::Material> enemyLamp;
    float lightUpTime = 1.0f;

private:
    static engine::Routine LampLightUp(std::shared_ptr<engine::Material> lamp, glm::vec4 colour, float time);
};
