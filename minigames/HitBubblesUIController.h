#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "framework/Void_BoolHandler.h"
#include "framework/Void_NoneHandler.h"

#include <array>

namespace engine {
class GameObject;
class UIBoxCollider;
class UILabel;
class UISprite;
} // namespace engine

class GameFinishUI;
class PauseController;

// The bubble game's interface under "GameUI": the three controls, the misses left, the score,
// the gold display (a tap on it ends the game early), the Good/Critical/Miss feedback, the
// pause panel and the mini-game result.
class HitBubblesUIController : public engine::Component {
public:
    static constexpr float kFeedbackTime = 0.5f;
    static constexpr int kPauseDepth = 3;

    engine::UIBoxCollider* moveFowardCollider = nullptr;
    engine::UIBoxCollider* moveBackCollider = nullptr;
    engine::UIBoxCollider* AttackCollider = nullptr;
    Void_BoolHandler E_MoveFoward;
    Void_BoolHandler E_MoveBack;
    Void_BoolHandler E_Attack;
    Void_NoneHandler E_GameFinishEarlier;
    engine::UILabel* faultTimes = nullptr;
    engine::UILabel* Score_Label = nullptr;
    engine::UILabel* MoneyValue_Label = nullptr;
    engine::GameObject* CriticalObj = nullptr;
    engine::GameObject* GoodObj = nullptr;
    engine::GameObject* missObj = nullptr;
    bool isCriticalShow = false;
    bool isGoodShow = false;
    bool isMissShow = false;
    PauseController* pauseController = nullptr;
    GameFinishUI* gameFinishUI = nullptr;
    engine::GameObject* backGroundBtnObj = nullptr;
    engine::GameObject* gameUIObj = nullptr;
    bool isGameStart = false;
    bool isGameFinish = false;
    bool isGamePause = false;

    void start() override;
    void update() override;

    void GameStartMethod();
    void SetControlColliders(bool enabled);
    void PauseButtonMethod();
    void ContinueMethod();

    void UpdateScore(int score);
    void UpdateFaultTimes(int faultTimes);
    void UpdateMoneyLabel(int moneyCount);
    void CriticalShow();
    void GoodShow();
    void MissShow();
    // The interface's side of the ending: the controls off, "GameUI" fades out, and the
    // amount goes to the result's mini-game panel.
    void GameFinish(int moneyCount);
    void ShowResult();

private:
    // A feedback marker shown for kFeedbackTime (counted in update, scaled time).
    struct Feedback {
        engine::GameObject* object = nullptr;
        bool* showing = nullptr;
        float left = 0.f;
    };
    void Show(Feedback& feedback);
    void WireControl(const char* name, engine::UIBoxCollider*& collider, Void_BoolHandler& event);
    std::array<Feedback, 3> feedback_{};
    bool initiated_ = false;
};
