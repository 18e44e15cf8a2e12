#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "framework/Void_IntHandler.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <string>

namespace engine {
class GameObject;
class Transform;
} // namespace engine

class CameraController;
class ReactionAnimator;
class ReactionController;
class ReactionView;

// The reaction game's rules ("ReactionGame"): one attack or defence icon at a time slides
// from rightBorder to leftBorder within iconRemainingTime; the matching control crushes it
// (one crush, three on a critical) and the fencer plays the move; a wrong press or a
// time-out is the one fault allowed and ends the game. Every 5 s the icons speed up, in
// six steps from the difficulty's starting lifetime to its shortest. The gold, crushes x
// gold per crush, is paid when the result opens; 100 crushes count as a win.
// Scene data: "UIRoot", "pointParent" (holds "PlayerBornPoint"), "reminderObj" (the
// first-time instructions), "rightBorder", "leftBorder" (the icon's path under "GameUI").
class ReactionGameController : public engine::Component {
public:
    static constexpr int kWinCrushes = 100;
    static constexpr float kAccelerateInterval = 5.f;
    static constexpr int kSpeedSteps = 6;

    engine::GameObject* UIRoot = nullptr;
    ReactionController* UIController = nullptr;
    ReactionView* uiView = nullptr;
    Void_IntHandler E_UpdateFaultTimes;
    bool isGameFinish = false;
    bool isGameStart = false;
    float iconRemainingTime = 0.f;
    float IconBreakShowTime = 1.f;
    float IconGenerateDeltaTime = 0.05f;
    float curShowTime = 0.f;
    float curGenerateTime = 0.f;
    engine::Ref<CameraController> myCamera;
    engine::Transform* playerTrans = nullptr;
    engine::Transform* pointParent = nullptr;
    engine::Ref<ReactionAnimator> reactionAnimator;
    float ReactionEasyFadeTime = 2.f;
    float ReactionNormalFadeTime = 1.5f;
    float ReactionHardFadeTime = 1.f;
    float ReactionEasyFadeLimitTime = 1.3f;
    float ReactionNormalFadeLimitTime = 1.f;
    float ReactionHardFadeLimitTime = 0.7f;
    float speedLowerLimit = 0.f;
    float speedUpperLimit = 0.f;
    int easyGold = 0;
    int normalGold = 0;
    int hardGold = 0;
    bool haveIconNow = false;
    bool isAttackIcon = false;
    glm::vec3 rightBorder{300.f, 0.f, 0.f};
    glm::vec3 leftBorder{100.f, 0.f, 0.f};
    engine::Transform* iconTrans = nullptr;
    float iconMoveSpeed = 0.f;
    int crushCount = 0;
    int multipleValue = 0;
    engine::GameObject* reminderObj = nullptr;
    bool isGuideShow = false;
    float accelarateTimer = 0.f;
    float criticalProbality = 0.2f;
    bool isWin = false;

    void declareFields(engine::SceneFields& f) override;
    void start() override;
    void update() override;

    int FaultTimes() const { return faultTimes_; }
    void FaultTimes(int value);
    void ReadTable();
    void ChooseDifficulty();
    void StartCountdown();
    void GameStartMethod();
    // The first-time instructions go away and the countdown follows 0.2 s later.
    void HideReminder();
    void AttackButtonMethod();
    void DefenceButtonMethod();
    // Breaks the shown icon: 0 an attack icon, 1 a defence icon.
    void IconVanish(int index);
    void GameFinish();
    // Seconds of play so far (scaled time from the countdown's end to the finish).
    float PlaySeconds() const { return playSeconds_; }

private:
    void Generate(float dt);
    void Accelerate(float dt);
    // A correct press: the fencer's move is the caller's; the crush and the labels here.
    void Crush(bool isAttack);
    engine::Routine DelayedCountdown(float seconds);
    engine::Routine HideIconAfter(float seconds);
    engine::Routine WaitForEndAnimation();
    std::string uiRootName_;
    std::string pointParentName_;
    std::string reminderName_;
    int faultTimes_ = 1;
    float playSeconds_ = 0.f;
    std::uint64_t hideRoutine_ = 0;
    bool countdownStarted_ = false;
};
