#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "framework/CharactorState.h"
#include "framework/Void_NoneHandler.h"

#include <glm/glm.hpp>

#include <functional>
#include <string>

namespace engine {
class GameObject;
class Transform;
} // namespace engine

class CameraController;
class EnemyController;
class NewbieGuideController;
class PlayerController;

// The script of the guided first bout, on the guide scene's main camera: moving back,
// moving forward, a scoring attack, a block, a counter-attack and the skill, in that order.
// Each lesson darkens the screen, stops time and lifts only its control (with a marker)
// above the board; pressing that control lets time run and plays the lesson. The opponent
// does nothing on its own: the script walks it in, makes it attack and makes it retreat.
// At the end the fencers celebrate and lose, the HUD fades, the coach appears, the first
// guide flag is cleared and the next tap starts the first real bout.
//
// Scene data: "PlayerBornPoint", "EnemyBornPoint", "MarkBackPoint", "MarkFowardPoint"
// (object paths), "distance" (3: the opponent walks in until the fencers are this close).
class GuideSceneController : public engine::Component {
public:
    // The lesson hints as shown on the desktop: the hint, then the control with its key
    // and pad button.
    static std::string MoveBackHint();
    static std::string MoveFowardHint();
    static std::string AttackHint();
    static std::string BlockHint();
    static std::string SkillHint();

    void declareFields(engine::SceneFields& f) override;
    void awake() override;
    void start() override;
    void fixedUpdate() override;
    void update() override;
    void onDestroy() override;

    void GuidePause();
    void GuideStart();
    void SetRelations();
    void EnemyEnabled();
    void PlayerAttackSmall();
    void StartAttackBig();
    void SetPlayerControllerReference();

    // The script's steps.
    void BackGuide();
    void ForwardGuide();
    engine::Routine AttackGuide_1();
    void BlockGuide();
    engine::Routine DelayBlockGuide();
    engine::Routine delayAttackSmall();
    void AttackBigNew();

    // Its detections (one is CurEvent at a time).
    void MoveBackDetect();
    void MoveFowardDetect();
    void EnemyMoveFowardDetect();
    void BlockFinishiDetect();
    void BlockDistanceDetect();
    void DetectBlockMoveBackFinish();
    void touchDetect();

    // Replaces the current detection (nullptr: none).
    void SetEvent(void (GuideSceneController::*detection)());
    // Activates a child of "Player_Control_Panel" with its children.
    void ActivateControl(const std::string& name);
    // The opponent enters a state by name, with its coarse state alongside.
    void EnemyEnter(const char* state, CharactorState coarse);
    // The distance between the two fencers along the piste.
    float Distance() const;
    // Whether the next tap starts the bout (the coach has faded in).
    bool WaitingForTap() const { return waitingForTap_; }

    Void_NoneHandler CurEvent;
    engine::Ref<engine::GameObject> player;
    engine::Ref<engine::GameObject> enemy;
    engine::Transform* PlayerBornPoint = nullptr;
    engine::Transform* EnemyBornPoint = nullptr;
    engine::Transform* UIRootTrans = nullptr;
    engine::Transform* MarkBackPoint = nullptr;
    engine::Transform* MarkFowardPoint = nullptr;
    engine::Ref<NewbieGuideController> controller;
    engine::Ref<CameraController> cameraControl;
    engine::Ref<PlayerController> playerController;
    engine::Ref<EnemyController> enemeyController;
    engine::Transform* playerTransform = nullptr;
    float distance = 3.f;
    bool isGuidePaused = false;
    // Which lesson the script is in (1 to 6, 7 once finished), for the bot and the tests.
    int lesson = 0;

private:
    engine::Transform* FindPoint(const std::string& path, const char* what) const;
    std::string playerBornPath_;
    std::string enemyBornPath_;
    std::string markBackPath_;
    std::string markFowardPath_;
    bool waitingForTap_ = false;
    bool tapped_ = false;
};
