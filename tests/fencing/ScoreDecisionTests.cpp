/*
 * Checks how DecideContact turns the facts of one blade contact into a DetectOutcome. Each row
 * starts from a lunge that would land, changes as few facts as it needs, and names the outcome
 * expected. Rows where two conditions hold at once pin down which of them wins, so reordering the
 * decisions in DecideContact shows up here as a failed row.
 */
#include "fencing/ScoreDecision.h"

#include "tests/harness/CaseName.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

struct DecisionCase {
    const char* what;
    ContactFacts facts;
    DetectOutcome expected;
};

// GoogleTest prints parameters through this operator, so a failure shows the label instead of a
// dump of the raw bytes.
std::ostream& operator<<(std::ostream& os, const DecisionCase& c) {
    return os << c.what;
}

// Sets four facts and leaves the rest at the ContactFacts defaults. The rows rely on those
// defaults letting a touch through: a new field whose default blocks one would fail the idle row
// first.
ContactFacts Lunge(const char* defenderState) {
    ContactFacts f;
    f.isCollision = true;
    f.attackerStateCanGetScore = true;
    f.attackerState = "AttackSmall";
    f.defenderState = defenderState;
    return f;
}

// Takes the facts by value, so a row edits its own copy. The plain function pointer accepts only
// lambdas without captures.
ContactFacts With(ContactFacts f, void (*change)(ContactFacts&)) {
    change(f);
    return f;
}

class Decision : public ::testing::TestWithParam<DecisionCase> {};

TEST_P(Decision, FirstMatchingRowApplies) {
    EXPECT_EQ(DecideContact(GetParam().facts), GetParam().expected) << GetParam().what;
}

// The first row is the control. The next five each turn one flag false and expect None, so every
// one of those flags must be enough to stop the touch. Note that attackerPreventAttackMore stops
// it when false, not when true.
INSTANTIATE_TEST_SUITE_P(
    Blade, Decision,
    ::testing::Values(
        DecisionCase{"touch on an idle fencer", Lunge("Idle"), DetectOutcome::Touch},
        DecisionCase{"disarmed detector",
                     With(Lunge("Idle"), [](ContactFacts& f) { f.detectorArmed = false; }),
                     DetectOutcome::None},
        DecisionCase{"no collision", With(Lunge("Idle"), [](ContactFacts& f) { f.isCollision = false; }),
                     DetectOutcome::None},
        DecisionCase{"attack already spent",
                     With(Lunge("Idle"), [](ContactFacts& f) { f.attackerPreventAttackMore = false; }),
                     DetectOutcome::None},
        DecisionCase{"attacker was touched first",
                     With(Lunge("Idle"), [](ContactFacts& f) { f.attackerCanGetScore = false; }),
                     DetectOutcome::None},
        DecisionCase{"outside the scoring window",
                     With(Lunge("Idle"), [](ContactFacts& f) { f.attackerStateCanGetScore = false; }),
                     DetectOutcome::None},
        DecisionCase{"evasion even in its touchable window", Lunge("Evade_Reactive"), DetectOutcome::Evaded},
        DecisionCase{"evasion beats a broken attack",
                     With(Lunge("Evade_Reactive"), [](ContactFacts& f) { f.attackerState = "BrokenAttack"; }),
                     DetectOutcome::Evaded},
        DecisionCase{"broken attack through a block",
                     With(Lunge("Block"),
                          [](ContactFacts& f) {
                              f.attackerState = "BrokenAttack";
                              // With these defender facts an ordinary attack is parried, as the
                              // "block parries" row shows, so the Touch comes from BrokenAttack
                              // alone.
                              f.defenderStateCanBeHit = false;
                          }),
                     DetectOutcome::Touch},
        DecisionCase{"broken attack through the parry window",
                     With(Lunge("Block_Reactive"),
                          [](ContactFacts& f) {
                              f.attackerState = "BrokenAttack";
                              // Same defender facts as the riposte row below, which puts the
                              // broken attack ahead of the parry window.
                              f.defenderCanChangeReactive = true;
                              f.defenderStateCanBeHit = false;
                          }),
                     DetectOutcome::Touch},
        DecisionCase{"parry window ripostes",
                     With(Lunge("Block_Reactive"),
                          [](ContactFacts& f) {
                              f.defenderCanChangeReactive = true;
                              // Leaving both defender flags at their defaults gives Touch for this
                              // same state, as the next row shows.
                              f.defenderStateCanBeHit = false;
                          }),
                     DetectOutcome::ParryRiposte},
        DecisionCase{"a running riposte is touchable", Lunge("Block_Reactive"), DetectOutcome::Touch},
        DecisionCase{"block parries",
                     With(Lunge("Block"), [](ContactFacts& f) { f.defenderStateCanBeHit = false; }),
                     DetectOutcome::Parry},
        DecisionCase{"jump back parries",
                     With(Lunge("BeAttacked"), [](ContactFacts& f) { f.defenderStateCanBeHit = false; }),
                     DetectOutcome::Parry}),
    NameByWhat{});

} // namespace
