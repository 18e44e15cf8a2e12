#pragma once

#include "bout/Rule.h"

// Single touch: the first touch decides the bout, however long it takes (the clock only
// counts the time used, for the stars).
class AttackOnceRule : public Rule {
public:
    using Rule::Rule;

    void InitiateRuleState() override;
    bool IsGameDone(bool& isWin) override;
    void Win(BoutFencer& player, BoutFencer& enemy) override;
    void Lose(BoutFencer& player, BoutFencer& enemy) override;
    // 3 stars within 10 s used, 2 within 20 s, else 1.
    int StarCountCalculate() override;

    MyTimer* myTimer = nullptr;
    std::shared_ptr<FightModel> fightModel;
};
