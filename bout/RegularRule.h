#pragma once

#include "bout/Rule.h"

class BoutFlow;

// Three touches (also the ranking bout). While the clock runs three touches win; the first
// time the clock is seen at zero the leader wins, and a tie goes to sudden death: the
// next touch decides. Each side's first and second touches are followed by a reset to the
// start lines (the clock paused, the black board flickering, a new ready sequence).
class RegularRule : public Rule {
public:
    static constexpr int kWinningScore = 3;
    // Touches per side that are followed by a reset.
    static constexpr int kResetTouches = 2;

    using Rule::Rule;

    void InitiateRuleState() override;
    bool IsGameDone(bool& isWin) override;
    void Win(BoutFencer& player, BoutFencer& enemy) override;
    void Lose(BoutFencer& player, BoutFencer& enemy) override;
    void ResetState(BoutFencer& player, BoutFencer& enemy) override;
    // By the opponent's touches: none gives 3 stars, one 2, more 1.
    int StarCountCalculate() override;

    MyTimer* myTimer = nullptr;
    bool isTimeOver = false;
    int playerScore = 0;
    int enemyScore = 0;
    int playerResetScore = 0;
    int enemyResetScore = 0;
    std::shared_ptr<FightModel> fightModel;
    BoutFlow* fightController = nullptr;

protected:
    // The clock and the model, shared with the championship rule.
    void InitiateClockAndModel();
    // Asks for the restart once a reset has been counted.
    virtual void RequestRestart();
    // The "FightUI" controller as the bout flow, or nullptr (logged).
    static BoutFlow* LookUpBoutFlow();
};
