#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "fencing/DetectOutcome.h"
#include "framework/HandlerList.h"

#include <glm/glm.hpp>

namespace engine {
class Collider;
class GameObject;
} // namespace engine

class Block_ReactiveState;
class BlockState;
class EnemyController;
class FencerController;
class PlayerController;

// The component on a weapon part that decides what a contact of the blade with the other
// fencer means: a touch, a parry (maybe with riposte), an evasion or nothing. Contacts come
// from the part's trigger collider and, for the blade's tip, from a swept ray cast every
// frame between two blade points' last and current positions.
//
// Scene data: "isNormalDetector" (the ray points are "Point_1"/"Point_2" under the bone
// base; otherwise this object's first two children), "isRayCastScript" (this detector
// casts rays).
class ScoreDetector : public engine::Component {
public:
    using DetectHandler = HandlerList<engine::Collider&>;
    using DetectOtherHandler = HandlerList<bool, engine::Collider*>;

    DetectHandler E_StayDetect;
    DetectHandler E_EnterDetect;
    DetectHandler E_ExitDetect;
    DetectOtherHandler E_RaycastDetect;
    // Every decided contact, with its outcome (for statistics and tests).
    HandlerList<DetectOutcome> E_Decision;

    engine::Ref<PlayerController> player;
    engine::Ref<EnemyController> enemy;
    Block_ReactiveState* blockReactiveState = nullptr;
    BlockState* blockState = nullptr;
    bool isEnter = false;
    bool isNormalDetector = true;
    bool isRayCastScript = false;
    int rayLayer = 0;
    bool isOthersGetScore = false;
    bool isRaycastCollision = false;
    engine::Ref<engine::GameObject> rayCastPoints[2];
    glm::vec3 lastPositions[2]{glm::vec3(0.f), glm::vec3(0.f)};

    static constexpr int kPlayerWeaponRayLayer = 15; // the opponent's body
    static constexpr int kEnemyWeaponRayLayer = 20;  // the player's body

    void declareFields(engine::SceneFields& f) override;
    void awake() override;
    void start() override;
    void update() override;
    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerStay(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;

    void SetBlockReactiveAndBlockState();
    void InitiateRayCastSet();
    void RayCastUpdateMethod();

    void PlayerEnterDetect(engine::Collider& other);
    void PlayerExitDetect(engine::Collider& other);
    void EnemyEnterDetect(engine::Collider& other);
    void EnemyExitDetect(engine::Collider& other);
    void PlayerWeaponDetect(engine::Collider& other);
    void EnemyWeaponDetect(engine::Collider& other);
    DetectOutcome PlayerWeaponDetectMethod(bool isCollision, engine::Collider* other);
    DetectOutcome EnemyWeaponDetectMethod(bool isCollision, engine::Collider* other);
    glm::vec3 CalculateScoreParticlePos(engine::Collider* trigger) const;

    // The fencer owning this weapon.
    FencerController* Owner() const;
    engine::Collider* LastRayHit() const { return rayHit_.get(); }

private:
    DetectOutcome WeaponDetectMethod(FencerController* a, bool isCollision, engine::Collider* other);
    void ApplyTouch(FencerController& a, FencerController& b, engine::Collider* other);
    engine::Routine ShowBurstNextFrame(engine::Ref<FencerController> b, glm::vec3 position);
    engine::Ref<engine::Collider> rayHit_;
    bool ownerIsPlayer_ = false;
};
