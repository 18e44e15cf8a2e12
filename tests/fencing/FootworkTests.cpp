/*
 * Checks how the moving states end, how fast their clips play and which way they carry a fencer.
 * The tests enter a state, write clip times into the fake animator and run the state after each
 * write, so the state sees a clip that seems to play. The speed tests call ApplySpeeds and read
 * the resulting ratios and clip speeds.
 */
#include "engine/core/Time.h"
#include "fencing/MoveBackState.h"
#include "fencing/MoveFowardState.h"
#include "fencing/MovingState.h"
#include "framework/FSM_Name.h"
#include "tests/fencing/FencerFixture.h"
#include "tests/harness/CaseName.h"

namespace {

// Advances "MoveSmall" by `dt` of normalized time per step, as a playing clip would.
void RunClip(FencerController& f, FakeAnimator& anim, const char* clip, float from, float to, float dt) {
    // The sign of `dt` picks the end test, so a clip can run backwards; `dt` must not be 0.
    for (float t = from; dt > 0 ? t <= to : t >= to; t += dt) {
        anim.At(clip, t);
        f.StateExcute();
        // Stopping here leaves the clip at the time that ended the state, which the callers then
        // check to within about one step.
        if (f.curState->canChangeState) return;
    }
}

TEST_F(FencerFixture, HeldForwardTurnsIntoTheBigStepPastSixTenthsOfTheFirstLoop) {
    player->ApplySpeeds(0.f, 0.f);
    player->ChangeState(FSM_Name::MoveForward);
    auto* s = player->GetState<MoveFowardState>(FSM_Name::MoveForward);
    // curRound is the loop that has to be over first: -1 lets the step end at 0.6 of the first
    // loop, while 0, after a re-entry, puts the end off to 1.6.
    EXPECT_EQ(s->curRound, -1);
    EXPECT_FLOAT_EQ(playerAnim.clips["MoveSmall"].lastFade, 0.1f);
    RunClip(*player, playerAnim, "MoveSmall", 0.f, 1.f, 0.02f);
    EXPECT_TRUE(s->canChangeState);
    EXPECT_FALSE(s->isMoveSmall);
    EXPECT_GT(playerAnim.clips["MoveSmall"].time, 0.6f);
    EXPECT_LT(playerAnim.clips["MoveSmall"].time, 0.63f);
    EXPECT_EQ(playerAnim.clips["MoveBig"].crossFades, 1);
}

TEST_F(FencerFixture, ReleasedForwardEndsTheSmallStepAtSixTenths) {
    player->ChangeState(FSM_Name::MoveForward);
    auto* s = player->GetState<MoveFowardState>(FSM_Name::MoveForward);
    s->isPressed = false;
    RunClip(*player, playerAnim, "MoveSmall", 0.f, 1.f, 0.02f);
    EXPECT_TRUE(s->canChangeState);
    EXPECT_TRUE(s->isMoveSmall);
    EXPECT_GT(playerAnim.clips["MoveSmall"].time, 0.6f);
    EXPECT_EQ(playerAnim.clips["MoveBig"].crossFades, 0);
}

TEST_F(FencerFixture, ReEnteringARunningForwardStepContinuesItIntoALaterLoop) {
    auto* s = player->GetState<MoveFowardState>(FSM_Name::MoveForward);
    player->ChangeState(s);
    playerAnim.At("MoveSmall", 0.7f);
    s->isPressed = false;
    player->ChangeState(s); // same speed, still playing: continues
    EXPECT_EQ(s->curRound, 0);
    // Still 1: the re-entry did not fade the clip in again, so its time of 0.7 was kept.
    EXPECT_EQ(playerAnim.clips["MoveSmall"].crossFades, 1);
    s->isPressed = false;
    playerAnim.At("MoveSmall", 0.8f);
    player->StateExcute();
    EXPECT_FALSE(s->canChangeState); // must pass into the next loop first
    RunClip(*player, playerAnim, "MoveSmall", 0.82f, 2.f, 0.02f);
    EXPECT_GT(playerAnim.clips["MoveSmall"].time, 1.6f);
}

TEST_F(FencerFixture, BackwardStepPlaysTheSmallClipBackwardsAndEndsBelowHalf) {
    player->ApplySpeeds(0.f, 0.f);
    auto* s = player->GetState<MoveBackState>(FSM_Name::MoveBack);
    player->ChangeState(s);
    EXPECT_FLOAT_EQ(playerAnim.clips["MoveSmall"].speed, -1.3f);
    // The mirror of the forward step's -1, as this clip counts down from 0 into negative times.
    EXPECT_EQ(s->curRound, 1);
    s->isPressed = false;
    RunClip(*player, playerAnim, "MoveSmall", 0.f, -1.f, -0.02f);
    EXPECT_TRUE(s->canChangeState);
    EXPECT_LT(playerAnim.clips["MoveSmall"].time, -0.5f);
    EXPECT_GT(playerAnim.clips["MoveSmall"].time, -0.53f);
}

struct SpeedCase {
    const char* what;
    float extra;
    float forwardRatio;
    float backRatio;
};

// Lets the test framework print a failing case in words instead of raw bytes.
std::ostream& operator<<(std::ostream& os, const SpeedCase& c) {
    return os << c.what << " (extra speed " << c.extra << ")";
}

class SmallStepSpeeds : public FencerFixture, public ::testing::WithParamInterface<SpeedCase> {};

TEST_P(SmallStepSpeeds, TwoRoundingRules) {
    const SpeedCase c = GetParam();
    // The two arguments act apart: 0.7 gives the attack clips 1 + 0.7 = 1.7, while the extra speed
    // reaches the footwork and Retreat.
    player->ApplySpeeds(c.extra, 0.7f);
    EXPECT_FLOAT_EQ(player->GetState<MoveFowardState>(FSM_Name::MoveForward)->animationSpeedRatio,
                    c.forwardRatio);
    EXPECT_FLOAT_EQ(player->GetState<MoveBackState>(FSM_Name::MoveBack)->animationSpeedRatio, c.backRatio);
    // Attacks take the attack factor (0.7 here); Block_Reactive only its riposte clip.
    EXPECT_FLOAT_EQ(playerAnim.clips["AttackSmall"].speed, 1.7f);
    EXPECT_FLOAT_EQ(playerAnim.clips["Block_Reactive"].speed, 1.7f);
    EXPECT_FLOAT_EQ(playerAnim.clips["Block_Block"].speed, 1.f);
    EXPECT_FLOAT_EQ(playerAnim.clips["BeAttacked"].speed, 1.f);
    EXPECT_FLOAT_EQ(playerAnim.clips["Retreat"].speed, 1.f + c.extra);
}

// The ratios fit 1 + 1.3 x extra forward and 1.3 + extra back, each to hundredths. For 0.004 that
// is 1.0052, so 1.01, against 1.304, so 1.30.
INSTANTIATE_TEST_SUITE_P(Fencer, SmallStepSpeeds,
                         ::testing::Values(SpeedCase{"no extra speed", 0.f, 1.f, 1.3f},
                                           SpeedCase{"half again", 0.5f, 1.65f, 1.8f},
                                           SpeedCase{"a trace rounds up", 0.004f, 1.01f, 1.3f},
                                           SpeedCase{"hundredths rounded", 0.1234f, 1.16f, 1.42f}),
                         NameByWhat{});

TEST(HundredthsRounding, HalvesGoToEven) {
    // 1.125 and 1.375 are exact in binary, so both are true ties: 112.5 goes down to 112 and 137.5
    // up to 138. 1.3049 is no tie and simply rounds down.
    EXPECT_FLOAT_EQ(MovingState::RoundHundredths(1.125), 1.12f);
    EXPECT_FLOAT_EQ(MovingState::RoundHundredths(1.375), 1.38f);
    EXPECT_FLOAT_EQ(MovingState::RoundHundredths(1.3049), 1.30f);
}

TEST_F(FencerFixture, StatesMoveAlongThePisteTowardsTheOpponent) {
    player->ApplySpeeds(0.f, 0.f);
    enemy->ApplySpeeds(0.f, 0.f);
    player->ChangeState(FSM_Name::AttackSmall);
    enemy->ChangeState(FSM_Name::AttackSmall);
    playerAnim.At("AttackSmall", 0.1f);
    enemyAnim.At("AttackSmall", 0.1f);
    player->StateExcute();
    enemy->StateExcute();
    const float step = engine::Time::fixedDeltaTime();
    // With each curve at 1 and no extra speed, one step covers exactly the step length; the
    // opponent's goes towards smaller x.
    EXPECT_FLOAT_EQ(playerObj->transform().position().x, step);
    EXPECT_FLOAT_EQ(enemyObj->transform().position().x, 2.f - step);
    // The jump back moves away by the fencer's x scale.
    enemy->ChangeState(FSM_Name::BeAttacked);
    enemyAnim.At("BeAttacked", 0.2f);
    enemy->StateExcute();
    // One step of the jump back undoes the one step of the attack, so the opponent is at its start
    // again.
    EXPECT_FLOAT_EQ(enemyObj->transform().position().x, 2.f);
}

} // namespace
