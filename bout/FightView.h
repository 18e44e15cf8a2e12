#pragma once

#include "bout/BoutFlow.h"
#include "bout/BoutTimeDisplay.h"
#include "engine/core/Component.h"
#include "framework/GameMode.h"
#include "framework/MVC_View.h"

#include <memory>
#include <string>

namespace engine {
class GameObject;
class TweenColor;
class Transform;
class UILabel;
class UISprite;
} // namespace engine

class BoutFencer;
class CameraController;
class FightModel;
class ShopManager;
class GameFinishUI;

// The fight HUD, registered as "FightUI": the score and time bar, the names, the control
// icons of the chosen skills, the black board that hides every reset to the start lines,
// the round banners and the ranking result panel. It creates the result screen and routes
// the end of a bout to it.
class FightView : public MVC_View, public BoutTimeDisplay {
public:
    void InitiateName() override;

    // Looks up the HUD's objects under the UI root (each is required; a missing one is
    // logged and its part of the HUD stays blank).
    void InitiateFightView(engine::Transform* UIRoot);
    void InitiateData(GameMode gameMode);
    void UpdateScore(int playerScore, int enemyScore);
    void UpdateTime(int remainingTime) override;
    void SetPlayerControllPanelSprite();
    void SetEnemyName(const std::string& name);
    void UpdateNameLabel();
    engine::Routine blackBoardFlicker(std::shared_ptr<BoutFencer> player, std::shared_ptr<BoutFencer> enemy,
                                      BoutFlow::Callback callBack, BoutFlow::Callback midCall);
    // Result routing of a won / lost bout (the ranking panel, else the result screen).
    void Win(int currency, int StarCount);
    void Lose();
    void RankingResultShow(bool isWin, int GemValue);
    // Creates the result screen under this view and connects its events.
    void gameFinishUISet();
    void RetryButtonMethod();
    void BackToMenu();

    // The championship's faces: a won round (the small round panel, or the final's win),
    // the next round, the revive for diamonds once per championship and the round banners.
    static constexpr int kRevivePrice = 10;
    void ChampionWin(int gold, int StarCount, const FightModel& model);
    void FinalWinButtonShow(int gold, int StarCount);
    void NextChampionship();
    void ReviveBtnMethod(bool canRevie);
    void RevivePlayer();
    void InitiateCompetition();
    void Competition_2();
    void Competition_3();
    void CloseCompetition();
    int RevieTimes() const { return _revieTimes; }
    bool IsRevieFirst() const { return isRevieFirsrt; }
    bool IsReviveSecond() const { return isReviveSecond; }
    bool IsReviveThird() const { return isReviveThird; }
    // Whether the round being fought is the replay bought with the revive.
    bool IsRoundRevived(int round) const;

    // "m : ss" of whole seconds.
    static std::string TimeText(int remainingTime);
    // The control icon of a skill ("tuci" for any name without one).
    static std::string SpriteNameGet(const std::string& skillName);

    engine::UISprite* AttackSprite = nullptr;
    engine::UISprite* SkillSprite = nullptr;
    engine::UISprite* BlockSprite = nullptr;
    engine::UISprite* rankingContinueBack = nullptr;
    engine::UISprite* rankingContinueFoward = nullptr;
    engine::UISprite* rankingHomeBack = nullptr;
    engine::UISprite* rankingHomeFoward = nullptr;
    engine::GameObject* rankingParent = nullptr;
    engine::UILabel* playerNameLabel = nullptr;
    engine::UILabel* enemyNameLabel = nullptr;
    engine::UILabel* PlayerScoreLabel = nullptr;
    engine::UILabel* EnemyScoreLabel = nullptr;
    engine::UILabel* TimeLabel = nullptr;
    engine::TweenColor* blackBoardTween = nullptr;
    engine::Ref<CameraController> cameraController;
    BoutFlow* fightController = nullptr;
    engine::GameObject* finalRound_Obj = nullptr;
    engine::GameObject* normalRound_Obj = nullptr;
    engine::UISprite* numSprite = nullptr;
    GameFinishUI* gameFinishUI = nullptr;
    ShopManager* shop = nullptr;

private:
    engine::GameObject* Find(engine::Transform* root, const std::string& path) const;
    template <class T> T* Get(engine::Transform* root, const std::string& path) const;
    void ShowRoundBanner(bool isFinal, const char* number);
    engine::Transform* uiRoot_ = nullptr;
    int _revieTimes = 0;
    bool isRevieFirsrt = false;
    bool isReviveSecond = false;
    bool isReviveThird = false;
};
