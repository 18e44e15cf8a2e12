#pragma once

#include "bout/BoutFlow.h"
#include "framework/MVC_Controller.h"

#include <array>
#include <memory>
#include <string>

namespace engine {
class GameObject;
class TweenAlpha;
class TweenPosition;
class UISprite;
} // namespace engine

class CameraController;
class ChampionshipUI;
class EnemyController;
class FightModel;
class FightSceneController;
class FightView;
class Judgment;
class MyTimer;
class PauseController;
class PlayerController;

// The fight's screen controller, registered as "FightUI" on the fight UI's root: the bout
// clock per mode, the ready sequence that starts every exchange, the HUD fade, the pause
// wiring and the hand-over to the result with the reward.
class FightController : public MVC_Controller, public BoutFlow {
public:
    static constexpr const char* pressedSpriteName = "anniu";
    static constexpr const char* normalSpriteName = "anniu2";

    void InitiateName() override;
    void UseMVC() override;
    void start() override;

    void InitiateTime();
    void RegisterEvent();
    void InitiateData();
    void InitiateCameraControllerSetting();
    void InitiatePauseController();
    // Control 0 back, 1 forward, 2 attack, 3 skill, 4 block.
    void SetButtonSprite(int index, bool isPressed);
    void PauseMethod();
    void ContinueMethod();
    void AlphaTweenFinishDeActiveObj(engine::TweenAlpha* tween);
    void CompetitionStart();
    engine::Routine StartGame(bool isReadyMove);

    // The championship: three rounds in this scene with the bracket between them.
    // The bracket's first round: seven drawn opponents, the first of them on the name label.
    void ChampionShipSetUp();
    // Starts round 1, 2 or 3 (a revive replays the lost one); any other value does nothing.
    void StartChampion(int round);
    // The argument is not used; callers pass false.
    engine::Routine IE_CompetitionStart(bool isRevie);
    engine::Routine IE_CompetitionSecondRound();
    engine::Routine IE_CompetitionThirdRound();
    // The round banner, then the ready sequence of the round.
    engine::Routine delayBordeShow(int round);
    void CompetitionFinalWin(int gold, int StarCount);
    // Stars of a won championship from the touches its beaten opponents scored.
    static int ChampionStarCount(int enemyScoreSum);

    // BoutFlow.
    void UITweenShow(bool isShow, float delayTime) override;
    void Win() override;
    void Lose() override;
    void ResetState() override;
    void BlackBoardColorTween(Callback callBack, Callback midCall) override;

    MyTimer* myTimer = nullptr;
    FightView* view = nullptr;
    std::shared_ptr<FightModel> model;
    Judgment* judegment = nullptr;
    engine::GameObject* readySpriteBack = nullptr;
    engine::TweenPosition* readyTween = nullptr;
    engine::Ref<PlayerController> player;
    engine::Ref<EnemyController> enemy;
    engine::TweenAlpha* controllTween = nullptr;
    engine::TweenAlpha* upperTween = nullptr;
    std::array<std::string, 7> championShipNames;
    std::array<std::string, 3> championShipSecondNames;
    std::string championShipThirdNames;
    engine::TweenAlpha* readyAlphaTween = nullptr;
    engine::Ref<CameraController> cameraController;
    ChampionshipUI* championshipUI = nullptr;
    engine::UISprite* fowardSprite = nullptr;
    engine::UISprite* backSprite = nullptr;
    engine::UISprite* attackSprite = nullptr;
    engine::UISprite* defenceSprite = nullptr;
    engine::UISprite* skillSprite = nullptr;
    PauseController* pauseController = nullptr;

private:
    engine::GameObject* Camera() const;
    FightSceneController* Scene() const;
    template <class T> T* Get(const std::string& path) const;
    // Rounds 2 and 3: the bracket's next field (a revived round keeps its names), the
    // opponent's new record, and the board that hides the change before the bracket opens.
    engine::Routine NextRound(int round);
    void RegisterRoundStart(int round);
};
