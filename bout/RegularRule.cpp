/*
 * Decides a bout by comparing the model's scores with the clock, and sends the fencers back to
 * their lines after the early touches. InitiateRuleState has to run first, as it fetches the
 * clock, model and flow the other methods use. The scores stay in the model; the rule keeps only a
 * snapshot from the moment time ran out and a count of the touches already followed by a reset.
 */
#include "bout/RegularRule.h"

#include "bout/BoutFencer.h"
#include "bout/BoutFlow.h"
#include "bout/FightModel.h"
#include "engine/core/Log.h"
#include "framework/MVCName.h"
#include "framework/MVC_MainController.h"
#include "framework/MyTimer.h"

void RegularRule::InitiateClockAndModel() {
    myTimer = boutTimer_;
    fightModel = LookUpFightModel();
}

void RegularRule::InitiateRuleState() {
    InitiateClockAndModel();
    fightController = LookUpBoutFlow();
}

BoutFlow* RegularRule::LookUpBoutFlow() {
    auto* flow = dynamic_cast<BoutFlow*>(
        MVC_MainController::Instance().GetController<MVC_Controller>(MVCName::FightUI));
    if (!flow)
        engine::Log::error("Rule: no fight controller registered under 'FightUI'; resets will not restart");
    return flow;
}

bool RegularRule::IsGameDone(bool& isWin) {
    isWin = false;
    if (!fightModel || !myTimer) return false;
    const int player = fightModel->PlayerScore();
    const int enemy = fightModel->EnemyScore();
    if (RemainingTime(myTimer) > 0) {
        if (player >= kWinningScore) {
            isWin = true;
            return true;
        }
        // isWin is still false here, so a true result means the player has lost.
        return enemy >= kWinningScore;
    }
    if (!isTimeOver) {
        // The clock has just run out: the leader wins, a tie goes to sudden death.
        playerScore = player;
        // The snapshot is the base for sudden death: from 1:1, a player score of 2 wins and an
        // enemy score of 2 loses.
        enemyScore = enemy;
        isTimeOver = true;
        if (player == enemy) return false;
        isWin = player > enemy;
        return true;
    }
    if (playerScore != enemyScore) return false;
    if (player == playerScore + 1) {
        isWin = true;
        return true;
    }
    return enemy == enemyScore + 1;
}

void RegularRule::Win(BoutFencer& player, BoutFencer& enemy) {
    FreezeBout(myTimer, player, enemy);
}

void RegularRule::Lose(BoutFencer& player, BoutFencer& enemy) {
    FreezeBout(myTimer, player, enemy);
}

void RegularRule::ResetState(BoutFencer& player, BoutFencer& enemy) {
    // Also after the clock has reached zero: a touch that tied the score during its jump
    // back still sends both fencers to their lines, and the bout goes on in sudden death.
    if (!fightModel) return;
    // The count trails the score by one until the touch is handled: at score 1 and count 0, a set
    // canReset raises the count to 1. At score 3 the count is already 2, so the winning touch
    // brings no reset.
    if (playerResetScore < kResetTouches && fightModel->PlayerScore() == playerResetScore + 1 &&
        player.canReset()) {
        // The clock stays paused until Judgment::GameStart starts it after the ready sequence.
        if (myTimer) myTimer->TimePause();
        ++playerResetScore;
    } else if (enemyResetScore < kResetTouches && fightModel->EnemyScore() == enemyResetScore + 1 &&
               enemy.canReset()) {
        if (myTimer) myTimer->TimePause();
        ++enemyResetScore;
    } else {
        return;
    }
    // Both flags are cleared, whoever scored, so a request left over from this touch cannot serve
    // the next one.
    player.canReset(false);
    enemy.canReset(false);
    RequestRestart();
}

void RegularRule::RequestRestart() {
    // The touch has been counted by now, so without a flow it is not retried on later frames.
    if (!fightController) return;
    fightController->BlackBoardColorTween({}, {});
    fightController->ResetState();
}

int RegularRule::StarCountCalculate() {
    const int enemy = fightModel ? fightModel->EnemyScore() : 0;
    if (enemy == 0) return 3;
    if (enemy == 1) return 2;
    return 1;
}
