#pragma once

#include "bout/RegularRule.h"

// One round of a championship: the three-touch rule with its own 180 s clock per round.
// The restart after a touch is asked of the fight controller registered at that moment,
// and the stars of a championship are decided when its final is won, not here.
class ChampionShipRule : public RegularRule {
public:
    static constexpr int kRoundLength = 180;

    using RegularRule::RegularRule;

    // Also starts the championship's count of the beaten opponents' touches.
    void InitiateRuleState() override;
    int StarCountCalculate() override { return 0; }

    // Before each round: the rule's scores and resets, both 3D score displays at 0, the
    // clock and its label at 180 s, the player's controls locked until the round starts.
    void ResetData(BoutFencer& playerController, BoutFencer& enemy);

protected:
    void RequestRestart() override;
};
