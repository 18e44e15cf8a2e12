/*
 * Keeps a championship's state across its rounds: the opponents' running touch sum is cleared once
 * at the start, while scores, score displays, clock and label go back before each round. After a
 * touch it asks the bout flow found at that moment for a new exchange.
 */
#include "bout/ChampionShipRule.h"

#include "bout/BoutFencer.h"
#include "bout/BoutFlow.h"
#include "bout/BoutTimeDisplay.h"
#include "bout/ScoreShow.h"
#include "framework/GameData.h"
#include "framework/MVCName.h"
#include "framework/MVC_MainController.h"
#include "framework/MyTimer.h"

void ChampionShipRule::InitiateRuleState() {
    InitiateClockAndModel();
    GameData::EnemyChampionScoreSum = 0;
}

void ChampionShipRule::RequestRestart() {
    if (BoutFlow* flow = LookUpBoutFlow()) {
        flow->ResetState();
        flow->BlackBoardColorTween({}, {});
    }
}

void ChampionShipRule::ResetData(BoutFencer& playerController, BoutFencer& enemy) {
    (void)enemy;
    playerScore = 0;
    ScoreShow::ScoreChange(0, ScoreShow::LoadScoreMaterial("PlayerScore"));
    enemyScore = 0;
    ScoreShow::ScoreChange(0, ScoreShow::LoadScoreMaterial("EnemyScore"));
    playerResetScore = 0;
    enemyResetScore = 0;
    isTimeOver = false;
    if (myTimer) myTimer->SetLength(static_cast<float>(kRoundLength));
    // With no fight view, or one that is not a BoutTimeDisplay, the cast gives nullptr and the
    // label is left alone.
    if (auto* display = dynamic_cast<BoutTimeDisplay*>(
            MVC_MainController::Instance().GetView<MVC_View>(MVCName::FightUI)))
        display->UpdateTime(kRoundLength);
    playerController.canPressButton(false);
    playerController.preventAttackMore(true);
}
