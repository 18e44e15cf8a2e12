#pragma once

#include <memory>

class BoutFencer;
class FightModel;
class MyTimer;

// The rule of one bout mode. The referee asks it every frame whether the fencers go back
// to their start lines and whether the bout is over; it reads the scores of the fight's
// model ("FightUI") and the bout clock, and never counts touches itself.
//
// A rule is made for the bout clock it reads; InitiateRuleState() takes that clock and
// looks up what else the rule needs. Until then (or when the fight's model is missing)
// the rule never reports the bout as over.
class Rule {
public:
    explicit Rule(MyTimer* boutTimer) : boutTimer_(boutTimer) {}
    virtual ~Rule() = default;
    Rule(const Rule&) = delete;
    Rule& operator=(const Rule&) = delete;

    virtual void InitiateRuleState() = 0;
    // True when the bout is over; isWin tells whether the player won.
    virtual bool IsGameDone(bool& isWin) = 0;
    // Freezes the bout for a player win / loss.
    virtual void Win(BoutFencer& player, BoutFencer& enemy) = 0;
    virtual void Lose(BoutFencer& player, BoutFencer& enemy) = 0;
    // Every frame: puts the fencers back on their start lines after a touch when the rule
    // wants that. Nothing by default.
    virtual void ResetState(BoutFencer& player, BoutFencer& enemy);
    // Stars of a won bout.
    virtual int StarCountCalculate() = 0;

protected:
    // Both fencers disabled, the clock paused.
    static void FreezeBout(MyTimer* timer, BoutFencer& player, BoutFencer& enemy);
    // The "FightUI" model of the screen registry, or nullptr (logged).
    static std::shared_ptr<FightModel> LookUpFightModel();
    // Remaining and used whole seconds of the clock; 0 without a clock.
    static int RemainingTime(const MyTimer* timer);
    static int UseTime(const MyTimer* timer);

    MyTimer* boutTimer_;
};
