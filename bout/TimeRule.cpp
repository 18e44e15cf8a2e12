/*
 * Decides a timed bout from the fight model's two scores and the clock's remaining whole seconds,
 * both sources being set by InitiateRuleState().
 */
#include "bout/TimeRule.h"

#include "bout/FightModel.h"
#include "framework/MyTimer.h"

void TimeRule::InitiateRuleState() {
    myTimer = boutTimer_;
    fightModel = LookUpFightModel();
}

bool TimeRule::IsGameDone(bool& isWin) {
    isWin = false;
    if (!fightModel || !myTimer) return false;
    const int player = fightModel->PlayerScore();
    const int enemy = fightModel->EnemyScore();
    // With time left, 8 to 7 plays on and 9 to 7 is a win; at zero, 8 to 7 is already a win and 7
    // to 7 plays on.
    if (RemainingTime(myTimer) > 0) {
        if (player < kWinningScore && enemy < kWinningScore) return false;
        isWin = player >= kWinningScore;
        return true;
    }
    if (player == enemy) return false;
    isWin = player > enemy;
    return true;
}

void TimeRule::Win(BoutFencer& player, BoutFencer& enemy) {
    FreezeBout(myTimer, player, enemy);
}

void TimeRule::Lose(BoutFencer& player, BoutFencer& enemy) {
    FreezeBout(myTimer, player, enemy);
}

int TimeRule::StarCountCalculate() {
    const int lead = fightModel ? fightModel->PlayerScore() - fightModel->EnemyScore() : 0;
    if (lead == 1) return 1;
    if (lead == 2 || lead == 3) return 2;
    return 3;
}
