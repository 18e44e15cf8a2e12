#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "framework/GameMode.h"
#include "framework/Void_BoolHandler.h"
#include "framework/Void_NoneHandler.h"

#include <array>
#include <string>

namespace engine {
class GameObject;
class TweenAlpha;
class Transform;
class UILabel;
class UISprite;
} // namespace engine

class _GameFinishCondition;
class CountChange;

// The panel that ends every bout and mini-game, made from the template "GameFinish_Panel".
// Three faces: the normal result (win or loss, the cash won counting up, three star
// conditions with the animated star award, retry, home or continue, and the power-up
// shortcut), the small championship panel between rounds, and the mini-game result. In
// championships it also carries the revive offer. It decides when a small full-screen
// advert is shown and keeps retry, home and power-up inert until the star award is over
// in that case.
class GameFinishUI : public engine::Component {
public:
    // A hidden result screen under the UI parent; nullptr (logged) when the template is
    // missing or carries no GameFinishUI.
    static GameFinishUI* GetFinishUI(engine::Transform* UIParent);

    void awake() override;
    void InitiateData();
    void RegisterButtonMethod();

    void NormalResultSet(bool isWin);
    void StarCountShow(int StarCount);
    void NormalPanelShow(bool isShow);
    void _NormalPanelShow(bool isShow);
    void ConditionDescriptionSet(GameMode gamemode);
    void StarAnimationShow();
    engine::Routine IE_starAnimationShow(int count);
    void HomeButtonShow(bool isWin);
    void HomeButtonSpriteChange(bool isHome);
    void ChampionShipPanelShow(bool isShow, int round);
    void RevieButtonShow(bool isShow);
    void ChamPionshipLoseShow(engine::GameObject* button);
    void ChampionLoseButtonPosSet();
    void MiniPanelShow(bool isShow);
    void MiniChangeFinishCount(int moneyCount);
    void DoubleReward();
    void SetCashLabelToMid();

    // Button actions (the control that called, or nullptr for the back key).
    void RetryButtonMethod(engine::GameObject* button);
    void HomeButtonMethod(engine::GameObject* button);
    void PowerFulButtonMethod(engine::GameObject* button);
    void NextButtonMethod(engine::GameObject* button);
    void ReviveBtnMethod(engine::GameObject* button);
    void ReviveBtnNoMethod(engine::GameObject* button);

    // The star award has ended (or there was none) since the panel last opened.
    bool StarAwardDone() const { return starAwardDone_; }

    engine::GameObject* miniObj = nullptr;
    engine::UILabel* mini_MoneyCount_Label = nullptr;
    engine::UISprite* miniRetryBack = nullptr;
    engine::UISprite* miniRetryFoward = nullptr;
    engine::UISprite* miniHomeBack = nullptr;
    engine::UISprite* miniHomeFoward = nullptr;
    engine::GameObject* normalObj = nullptr;
    engine::GameObject* tipObj = nullptr;
    engine::UISprite* result_Sprite = nullptr;
    engine::UILabel* cashValue_Label = nullptr;
    std::array<engine::GameObject*, 3> lightingObj{};
    std::array<engine::GameObject*, 3> star_Get{};
    std::array<_GameFinishCondition*, 3> conditions{};
    engine::GameObject* powerfulBtn = nullptr;
    CountChange* countChange = nullptr;
    engine::UISprite* normalRetryBack = nullptr;
    engine::UISprite* normalRetryFoward = nullptr;
    engine::UISprite* normalHomeBack = nullptr;
    engine::UISprite* normalHomeFoward = nullptr;
    engine::UISprite* normalPowerfulBack = nullptr;
    engine::UISprite* normalPowerfulFoward = nullptr;
    engine::Transform* cashParent = nullptr;
    int starCount = 0;
    int normalWinCash = 0;
    bool isWin = false;
    Void_NoneHandler StarAnimationHandler;
    engine::GameObject* nextButtonObj = nullptr;
    engine::GameObject* championShipPanel = nullptr;
    engine::UISprite* smallNextBack = nullptr;
    engine::UISprite* smallNextFoward = nullptr;
    engine::UILabel* smallRoundLabel = nullptr;
    engine::GameObject* RetryButtonObj = nullptr;
    engine::GameObject* HomeButtonObj = nullptr;
    engine::UISprite* reviveBtnSprite = nullptr;
    engine::UISprite* reviveSprite = nullptr;
    engine::UISprite* reviveGem = nullptr;
    engine::UISprite* reviveValue = nullptr;
    bool canRevive = true;
    Void_NoneHandler E_NextButtonMethod;
    Void_BoolHandler E_ChampionshipRevive;
    engine::GameObject* reviveParent = nullptr;
    engine::UISprite* reviveNoBack = nullptr;
    engine::UISprite* reviveNoFoward = nullptr;
    Void_NoneHandler E_RetryEvent;
    bool canClickBtn = true;
    engine::TweenAlpha* backTween = nullptr;

private:
    engine::GameObject* Child(const std::string& path) const;
    template <class T> T* Part(const std::string& path) const;
    // Sets the advert (or nothing) to run once the star award ends.
    void SetStarAnimationHandler(Void_NoneHandler::Handler handler);
    void RunStarAnimationHandler();
    void MakeHomeTheBaseBack();
    bool initiated_ = false;
    bool starAwardDone_ = false;
    std::uint64_t starRoutine_ = 0;
};
