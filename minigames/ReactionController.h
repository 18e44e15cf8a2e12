#pragma once

#include "framework/MVC_Controller.h"
#include "framework/Void_NoneHandler.h"

#include <memory>

namespace engine {
class GameObject;
class UIBoxCollider;
class UILabel;
} // namespace engine

class GameFinishUI;
class PauseController;
class ReactionModel;
class ReactionView;

// The reaction game's screen controller, registered as "Reaction" on the UI root: the attack
// and defence controls, the gold display (a tap on it ends the game early), the pause panel
// and the mini-game result, which pays the gold.
class ReactionController : public MVC_Controller {
public:
    static constexpr int kPauseDepth = 3;

    GameFinishUI* gameFinishUI = nullptr;
    engine::GameObject* backGroundBtnObj = nullptr;
    engine::UILabel* MoneyValue_Label = nullptr;
    Void_NoneHandler E_GameFinishEarlier;
    Void_NoneHandler E_AttackButton;
    Void_NoneHandler E_DefenceButton;
    std::shared_ptr<ReactionModel> model;
    ReactionView* view = nullptr;
    engine::GameObject* pauseObj = nullptr;
    engine::GameObject* attackBtn = nullptr;
    engine::GameObject* defenceBtn = nullptr;
    engine::GameObject* gameUI = nullptr;
    PauseController* pauseController = nullptr;
    bool isGamePause = false;

    void InitiateName() override;
    void UseMVC() override;
    void start() override;

    void AttackMethod();
    void DefenceMethod();
    void FinishEarlierMethod();
    void PauseMethod();
    void ResumeMethod();
    void GamePauseSet(bool pause);
    void SetAttackBtnCollider(bool enabled);
    void SetDefenceBtnCollider(bool enabled);
    void UpdateMoneyLabel(int amount);
    void CloseGameUI();
    // Shows the mini result with the amount and pays it into the player's gold.
    void GameFinishShow(int amount);

private:
    static void SetCollider(engine::GameObject* button, bool enabled);
    bool initiated_ = false;
};
