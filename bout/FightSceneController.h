#pragma once

#include "engine/core/Component.h"

#include <glm/glm.hpp>
#include <memory>
#include <optional>
#include <string>

namespace engine {
class GameObject;
class Transform;
} // namespace engine

class BoutFencer;
class EnemyController;
class PlayerController;

// Puts the fight scene together, on its main camera (next to the bout clock, the referee
// and the fight camera): creates the two fencers from the templates "Player" and "Enemy",
// links them to each other, to the camera and to the referee, and connects the five
// on-screen controls to the player.
//
// Scene data: "UIRoot", "playerBornPoint", "enemyBornPoint" (object paths).
class FightSceneController : public engine::Component {
public:
    void declareFields(engine::SceneFields& f) override;
    void awake() override;
    void start() override;

    void InitiatePlayer(engine::Transform* bornPoint);
    void InitiateEnemy(engine::Transform* bornPoint);
    void SetRelationsBetweenPlayerAndEnemy();
    void SetCameraController();
    void InitiateJudgment();
    void RegisterButtonEvent(PlayerController* playerController);
    void RegisterPlayerSpriteChange();

    // A fencer from its template ("Player" or "Enemy"), named after it, at the position
    // (the template's own when none is given) and turned about the vertical axis by yaw
    // degrees; nullptr, with the scene reported unplayable, when the template or its model
    // cannot be loaded. The guided first bout makes its fencers here too.
    static engine::GameObject* CreateFencer(const char* templateName, std::optional<glm::vec3> position,
                                            float yaw);

    PlayerController* Player() const;
    EnemyController* Enemy() const;
    // The referee's view of the two fencers.
    std::shared_ptr<BoutFencer> playerFencer;
    std::shared_ptr<BoutFencer> enemyFencer;

    engine::Transform* UIRoot = nullptr;
    engine::Ref<engine::GameObject> player;
    engine::Ref<engine::GameObject> enemy;
    engine::Transform* playerBornPoint = nullptr;
    engine::Transform* enemyBornPoint = nullptr;
    engine::Ref<PlayerController> playerController;

private:
    std::string uiRootPath_ = "UI Root";
    std::string playerBornPath_ = "PlayerBornPoint";
    std::string enemyBornPath_ = "EnemyBornPoint";
    engine::Ref<EnemyController> enemyController_;
};
