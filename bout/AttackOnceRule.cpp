/*
 * Declares the bout done when either score is 1, applies the same freeze for a win and a loss, and
 * grades the time used.
 */
#include "bout/AttackOnceRule.h"

#include "bout/FightModel.h"
#include "framework/MyTimer.h"

void AttackOnceRule::InitiateRuleState() {
    myTimer = boutTimer_;
    fightModel = LookUpFightModel();
}

bool AttackOnceRule::IsGameDone(bool& isWin) {
    isWin = false;
    if (!fightModel) return false;
    // Tested first, so a score of 1 to 1 counts as the player's win.
    if (fightModel->PlayerScore() == 1) {
        isWin = true;
        return true;
    }
    return fightModel->EnemyScore() == 1;
}

void AttackOnceRule::Win(BoutFencer& player, BoutFencer& enemy) {
    FreezeBout(myTimer, player, enemy);
}

void AttackOnceRule::Lose(BoutFencer& player, BoutFencer& enemy) {
    FreezeBout(myTimer, player, enemy);
}

int AttackOnceRule::StarCountCalculate() {
    const int used = UseTime(myTimer);
    if (used <= 10) return 3;
    if (used <= 20) return 2;
    return 1;
}
