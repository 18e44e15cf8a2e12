/*
 * Drives a fencer's states by hand and checks the flags they publish: whether the state may be
 * left, may score and may be hit. A test enters a state, places an animation clip at a chosen time
 * and runs StateExcute, which updates the flags from that time. The table covers the windows of
 * each listed state, and the single tests after it cover exits, Idle's timer, the re-arming of the
 * double attack, the riposte event and unknown state names. The clip must be placed before
 * StateExcute runs, or the step sees the previous position.
 */
#include "fencing/AttackTwiceState.h"
#include "fencing/BlockState.h"
#include "fencing/Block_ReactiveState.h"
#include "fencing/IdleState.h"
#include "framework/FSM_Name.h"
#include "tests/fencing/FencerFixture.h"
#include "tests/harness/CaseName.h"

#include <ostream>
#include <vector>

namespace {

// Rows fill this by position, and swapping two of the bools still compiles. {0.36f, true, false,
// true, true} means: at 0.36 of a playing clip the state may not be left, may score and may be
// hit.
struct Step {
    float t;
    bool playing;
    bool change;                // canChangeState after the step
    bool score;                 // canGetScore after the step
    bool hit;                   // canBeHit after the step
    const char* clip = nullptr; // the clip the step reads, when not the case's
    bool parried = false;       // an attack is parried (ChangeReactive) before the step
};

// State and clip are separate because they can differ: Block_Reactive spends its parry phase on
// the clip "Block_Block".
struct WindowCase {
    const char* what;
    const char* state;
    const char* clip;
    std::vector<Step> steps; // run in order on one entry
};

std::ostream& operator<<(std::ostream& os, const WindowCase& c) {
    return os << c.what;
}

// WithParamInterface adds only the parameter. TestWithParam would bring in a second
// ::testing::Test base beside the one FencerFixture already has.
class StateWindows : public FencerFixture, public ::testing::WithParamInterface<WindowCase> {};

TEST_P(StateWindows, FlagsFollowTheClipTime) {
    const WindowCase& c = GetParam();
    // Stops the case if the change is refused; otherwise the steps would check the flags of
    // whichever state was still current.
    ASSERT_TRUE(player->ChangeState(c.state));
    for (const Step& s : c.steps) {
        const char* clip = s.clip ? s.clip : c.clip;
        // The parry is reported before the state runs, so this step's StateExcute already sees it.
        // In the riposte case the step at 0.3 still expects the parry flags, and the change shows
        // at 0.36.
        if (s.parried) player->GetBlock_ReactiveState()->ChangeReactive();
        playerAnim.At(clip, s.t, s.playing);
        player->StateExcute();
        // Lives for one pass of the loop, so a failure names its own step. EXPECT rather than
        // ASSERT lets the later flags and steps be reported too.
        SCOPED_TRACE(std::string(c.state) + ", " + clip + " at t=" + std::to_string(s.t));
        EXPECT_EQ(player->curState->canChangeState, s.change);
        EXPECT_EQ(player->curState->canGetScore, s.score);
        EXPECT_EQ(player->curState->canBeHit, s.hit);
    }
}

// Steps sit on both sides of a window's edges. AttackSmall cannot score at 0.2 but can at 0.36,
// and may not be left at 0.69 but may at 0.71. Scoring does not end when leaving becomes possible,
// and AttackTwice closes its scoring at 0.32 and has it open again at 0.59. The row that is not
// playing expects the state to be free to leave even at time 0. When a window moves, update the
// steps on both sides of the edge.
INSTANTIATE_TEST_SUITE_P(
    Fencer, StateWindows,
    ::testing::Values(WindowCase{"AttackSmall",
                                 "AttackSmall",
                                 "AttackSmall",
                                 {{0.2f, true, false, false, true},
                                  {0.36f, true, false, true, true},
                                  {0.69f, true, false, true, true},
                                  {0.71f, true, true, true, true}}},
                      WindowCase{"AttackSmall not playing",
                                 "AttackSmall",
                                 "AttackSmall",
                                 {{0.f, false, true, false, true}}},
                      WindowCase{"AttackBig",
                                 "AttackBig",
                                 "AttackBig",
                                 {{0.5f, true, false, false, true},
                                  {0.54f, true, false, true, true},
                                  {0.79f, true, true, true, true}}},
                      WindowCase{"AttackTwice",
                                 "AttackTwice",
                                 "AttackTwice",
                                 {{0.1f, true, false, false, true},
                                  {0.2f, true, false, true, true},
                                  {0.32f, true, false, false, true},
                                  {0.59f, true, false, true, true},
                                  {0.81f, true, false, true, true},
                                  {0.82f, true, true, true, true}}},
                      WindowCase{"AttackTwice_Slow",
                                 "AttackTwice_Slow",
                                 "AttackTwice_Slow",
                                 {{0.18f, true, false, false, true},
                                  {0.19f, true, false, true, true},
                                  {0.31f, true, false, true, true},
                                  {0.32f, true, false, false, true},
                                  {0.61f, true, false, true, true},
                                  {0.81f, true, true, true, true}}},
                      WindowCase{"BrokenAttack",
                                 "BrokenAttack",
                                 "BrokenAttack",
                                 {{0.43f, true, false, false, true},
                                  {0.5f, true, false, true, true},
                                  {0.8f, true, false, true, true},
                                  {0.91f, true, true, true, true}}},
                      WindowCase{"LightAttack",
                                 "LightAttack",
                                 "LightAttack",
                                 {{0.1f, true, false, false, true},
                                  {0.14f, true, false, true, true},
                                  {0.58f, true, false, true, true},
                                  {0.61f, true, true, true, true}}},
                      WindowCase{"Evade_Reactive",
                                 "Evade_Reactive",
                                 "Evade_Reactive",
                                 {{0.2f, true, false, false, false},
                                  {0.31f, true, false, true, true},
                                  {0.45f, true, false, false, true},
                                  {0.8f, true, true, false, true}}},
                      WindowCase{"Block",
                                 "Block",
                                 "Block",
                                 {{0.3f, true, false, false, false}, {0.76f, true, true, false, false}}},
                      // The parry window runs from 0.07 to 0.65 of "Block_Block"; without a parried attack
                      // the state may be left once that clip passes 0.7.
                      WindowCase{"Block_Reactive parry without riposte",
                                 "Block_Reactive",
                                 "Block_Block",
                                 {{0.05f, true, false, false, true},
                                  {0.1f, true, false, false, false},
                                  {0.64f, true, false, false, false},
                                  {0.66f, true, false, false, true},
                                  {0.7f, true, false, false, true},
                                  {0.75f, true, true, false, true}}},
                      // A parried attack turns into the riposte once "Block_Block" passes 0.35; the riposte
                      // is touchable, scores from 0.53 to 0.88 of "Block_Reactive" and ends after 0.75.
                      WindowCase{"Block_Reactive parry and riposte",
                                 "Block_Reactive",
                                 "Block_Block",
                                 {{0.1f, true, false, false, false},
                                  {0.3f, true, false, false, false, nullptr, true},
                                  {0.36f, true, false, false, true},
                                  {0.5f, true, false, false, true, "Block_Reactive"},
                                  {0.6f, true, false, true, true, "Block_Reactive"},
                                  {0.76f, true, true, true, true, "Block_Reactive"},
                                  {0.9f, true, true, false, true, "Block_Reactive"}}},
                      WindowCase{"BeAttacked",
                                 "BeAttacked",
                                 "BeAttacked",
                                 {{0.5f, true, false, false, false}, {0.81f, true, true, false, false}}},
                      WindowCase{"Retreat",
                                 "Retreat",
                                 "Retreat",
                                 {{0.5f, true, false, false, true}, {0.91f, true, true, false, true}}}),
    NameByWhat{});

// State objects outlive their turn as the current state and are entered again, so a flag left over
// from an early exit would leak into the next entry. Block is already untouchable on entry, before
// any StateExcute, and must be touchable again once left.
TEST_F(FencerFixture, ExitsClearTheFlagsSoAStateLeftEarlyStartsClean) {
    player->ChangeState(FSM_Name::Block);
    EXPECT_FALSE(player->curState->canBeHit);
    player->ChangeState(FSM_Name::BeAttacked);
    EXPECT_TRUE(player->GetState(FSM_Name::Block)->canBeHit);
    player->ChangeState(FSM_Name::AttackSmall);
    EXPECT_TRUE(player->GetState(FSM_Name::BeAttacked)->canBeHit);
    playerAnim.At("AttackSmall", 0.5f);
    player->StateExcute();
    // Without this the last check could pass with nothing to clear.
    ASSERT_TRUE(player->curState->canGetScore);
    // At 0.5 AttackSmall may not yet be left according to the table, but ChangeState still goes
    // through: it does not enforce canChangeState.
    player->ChangeState(FSM_Name::Idle);
    EXPECT_FALSE(player->GetState(FSM_Name::AttackSmall)->canGetScore);
}

// Each StateExcute adds 0.02 s to Idle's time, and the limit is strict. Five calls give 0.10 and
// do not free the state; the sixth gives 0.12 and does.
TEST_F(FencerFixture, IdleMayBeLeftAfterATenthOrAfterThreeTenthsFollowingAParry) {
    auto* idle = player->GetState<IdleState>(FSM_Name::Idle);
    ASSERT_EQ(player->curState, idle);
    // Changing to the current state is not skipped. It runs exit and entry, which restarts the
    // timer.
    player->ChangeState(idle);
    for (int i = 0; i < 5; ++i)
        player->StateExcute(); // 0.10 s: not more than 0.1
    EXPECT_FALSE(idle->canChangeState);
    player->StateExcute();
    EXPECT_TRUE(idle->canChangeState);

    player->ChangeState(idle); // exit clears, entry again
    // Raises the wait from 0.1 to 0.3 s. It is set after entry and still counts, since the limit
    // is tested while the state runs: 15 calls reach 0.30 and hold, the 16th passes it.
    idle->isBlockJumpBack = true;
    for (int i = 0; i < 15; ++i)
        player->StateExcute(); // 0.30 s
    EXPECT_FALSE(idle->canChangeState);
    player->StateExcute();
    EXPECT_TRUE(idle->canChangeState);
}

// Here true means the attack can still count. 0.4 falls between the two scoring windows and must
// leave the flag alone, while 0.6 is in the second window and sets it again.
TEST_F(FencerFixture, DoubleAttackReArmsItsOwnerOnceInTheSecondWindow) {
    player->ChangeState(FSM_Name::AttackTwice);
    player->preventAttackMore = false; // the first action was parried
    playerAnim.At("AttackTwice", 0.4f);
    player->StateExcute();
    EXPECT_FALSE(player->preventAttackMore);
    playerAnim.At("AttackTwice", 0.6f);
    player->StateExcute();
    EXPECT_TRUE(player->preventAttackMore);
    player->preventAttackMore = false; // the second action touched
    // Still inside the second window, so re-arming on each step would turn the flag back on and
    // let one action count twice.
    playerAnim.At("AttackTwice", 0.7f);
    player->StateExcute();
    EXPECT_FALSE(player->preventAttackMore);
}

// The riposte tells the opponent once that an attack is coming, with one cross-fade.
TEST_F(FencerFixture, TheRiposteRaisesItsAttackEventOnce) {
    auto* s = player->GetBlock_ReactiveState();
    int ripostes = 0;
    // The handler refers to a local and is not removed here, so the event must not be raised after
    // this body ends.
    s->E_playerAttack.Add([&] { ++ripostes; });
    player->ChangeState(s);
    playerAnim.At("Block_Block", 0.1f);
    player->StateExcute();
    // 0.1 lies inside the parry window, which has to be open before the parry is reported.
    ASSERT_TRUE(s->CanChangeReactive());
    s->ChangeReactive();
    // All three times are past 0.35, so each step meets the condition that starts the riposte.
    // Only the first may act on it.
    for (float t : {0.36f, 0.4f, 0.5f}) {
        playerAnim.At("Block_Block", t);
        player->StateExcute();
    }
    // 0.5 is still within the 0.07 to 0.65 window, so the clip time alone would not give false.
    EXPECT_FALSE(s->CanChangeReactive()) << "out of the parry once the riposte runs";
    EXPECT_EQ(ripostes, 1);
    EXPECT_EQ(playerAnim.clips["Block_Reactive"].crossFades, 1);
}

TEST_F(FencerFixture, UnregisteredStateNameIsIgnored) {
    BaseState* before = player->curState;
    EXPECT_FALSE(player->ChangeState(std::string("NoSuchState")));
    EXPECT_EQ(player->curState, before);
    // Shows that the failed lookup added no entry, as operator[] on a map would. The count has to
    // follow when states are registered or removed.
    EXPECT_EQ(player->stateDic.size(), 14u);
}

} // namespace
