#pragma once

#include "bout/Rule.h"

// Timed bout: nine touches win while the clock runs; at the time-out the leader wins, and
// a tie goes on until a touch breaks it. Touches never send the fencers back.
class TimeRule : public Rule {
public:
    static constexpr int kWinningScore = 9;

    using Rule::Rule;

    void InitiateRuleState() override;
    bool IsGameDone(bool& isWin) override;
    void Win(BoutFencer& player, BoutFencer& enemy) override;
    void Lose(BoutFencer& player, BoutFencer& enemy) override;
    // By the player's lead: 1 gives 1 star, 2 or 3 give 2, any other lead 3.
    int StarCountCalculate() override;

    MyTimer* myTimer = nullptr;
    std::shared_ptr<FightModel> fightModel;
};
