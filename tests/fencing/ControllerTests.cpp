/*
 * Checks the player's controls and the opponent's decisions one physics step at a time, without a
 * running game. Both fixtures build on FencerFixture and end their setup by letting the fencer
 * idle long enough to act. The tests then call the input handlers or AIStep directly, place clips
 * at chosen times through the fake animators, and read back curState, curEnumState and the flags.
 * Where a test puts a fencer into a state by hand, it sets curEnumState beside ChangeState so that
 * the two agree.
 */
#include "engine/core/Random.h"
#include "fencing/IdleState.h"
#include "fencing/MoveFowardState.h"
#include "framework/FSM_Name.h"
#include "tests/fencing/FencerFixture.h"

namespace {

// ---------------------------------------------------------------- player controls

class PlayerControls : public FencerFixture {
protected:
    // The base setup comes first because it creates the player. Idling comes last: a fencer fresh
    // in idle is not free yet, and a press would raise its event without starting a skill.
    void SetUp() override {
        FencerFixture::SetUp();
        player->E_AttackChange.Add([this](bool p) { attackEvents.push_back(p); });
        player->canPressButton = true;
        SettleIdle(*player);
    }
    // Physics steps until the condition holds (at most 10).
    bool StepUntil(const std::function<bool()>& condition) {
        // The condition is read before each step, so one that already holds costs no step, and
        // once more after the tenth.
        for (int i = 0; i < 10; ++i) {
            if (condition()) return true;
            // A direct call runs fixedUpdate on a disabled component too, so this check keeps a
            // player that has been switched off from being stepped.
            if (player->enabled()) player->fixedUpdate();
        }
        return condition();
    }
    std::vector<bool> attackEvents;
};

TEST_F(PlayerControls, ControlsOffIgnoreActionsButMovementStillRecordsHeld) {
    player->canPressButton = false;
    // With controls off the press raises no event, unlike a press while the fencer is merely not
    // free, which still does.
    player->Attack(nullptr, true);
    EXPECT_EQ(player->curState->stateName, FSM_Name::Idle);
    EXPECT_TRUE(attackEvents.empty());
    player->MoveFowrd(nullptr, true);
    EXPECT_TRUE(player->isMoveFoward);
    EXPECT_EQ(player->curEnumState, CharactorState::Idle);
    // Controls back on: the held control starts moving from idle at once.
    player->canPressButton = true;
    player->fixedUpdate();
    EXPECT_EQ(player->curEnumState, CharactorState::MoveFoward);
    EXPECT_EQ(player->curState->stateName, FSM_Name::MoveForward);
}

TEST_F(PlayerControls, AttackWhileFreeEntersTheSkillAndTellsTheOpponent) {
    player->Attack(nullptr, true);
    EXPECT_EQ(player->curState->stateName, "AttackSmall");
    EXPECT_EQ(player->curEnumState, CharactorState::Attack);
    EXPECT_TRUE(enemy->isPlayerAttack);
    // Cleared by hand so that the last check can show Block leaving it alone.
    enemy->isPlayerAttack = false;
    player->Block(nullptr, true); // not free: ignored, not queued, event still raised
    player->Attack(nullptr, false);
    EXPECT_EQ(player->curState->stateName, "AttackSmall");
    EXPECT_EQ(attackEvents, (std::vector<bool>{true, false}));
    // Block does not tell the opponent.
    player->ChangeState(FSM_Name::Idle);
    player->curEnumState = CharactorState::Idle;
    SettleIdle(*player);
    player->Block(nullptr, true);
    EXPECT_EQ(player->curState->stateName, "Block");
    EXPECT_FALSE(enemy->isPlayerAttack);
}

TEST_F(PlayerControls, IdleIsNotFreeBeforeATenthOfASecond) {
    // Starts idle afresh, which undoes the settling done in SetUp. The press below changes no
    // state, yet its event is raised.
    player->BackToBaseState();
    EXPECT_FALSE(player->IsNormalState());
    player->Attack(nullptr, true);
    EXPECT_EQ(player->curState->stateName, FSM_Name::Idle);
    EXPECT_EQ(attackEvents, (std::vector<bool>{true}));
}

TEST_F(PlayerControls, AttackInterruptsAStepAtOnce) {
    player->MoveFowrd(nullptr, true);
    ASSERT_EQ(player->curEnumState, CharactorState::MoveFoward);
    EXPECT_TRUE(player->IsNormalState()); // stepping counts as free whatever its flags
    player->Skill(nullptr, true);
    EXPECT_EQ(player->curState->stateName, "AttackBig");
    EXPECT_EQ(player->curEnumState, CharactorState::Skill);
}

TEST_F(PlayerControls, ReleasingForwardLetsTheStepFinishThenIdles) {
    player->MoveFowrd(nullptr, true);
    player->MoveFowrd(nullptr, false);
    EXPECT_FALSE(player->GetState<MoveFowardState>(FSM_Name::MoveForward)->isPressed);
    // A released small step ends past 0.6 of its clip: at 0.3 the fencer still moves, at 0.62 the
    // step can end.
    playerAnim.At("MoveSmall", 0.3f);
    player->fixedUpdate();
    EXPECT_EQ(player->curEnumState, CharactorState::MoveFoward);
    playerAnim.At("MoveSmall", 0.62f);
    EXPECT_TRUE(StepUntil([&] { return player->curEnumState == CharactorState::Idle; }));
}

TEST_F(PlayerControls, TouchWaitsForTheAttackToEndThenBothJumpBack) {
    player->Attack(nullptr, true);
    enemy->ChangeState(FSM_Name::MoveForward);
    enemy->curEnumState = CharactorState::MoveFoward;
    // The second argument tells a parry from a touch: false throws both fencers back, true (the
    // next test) the attacker alone.
    player->SetPrepareJumpBackAndIsBlock(true, false);
    playerAnim.At("AttackSmall", 0.5f);
    player->fixedUpdate();
    EXPECT_EQ(player->curEnumState, CharactorState::Attack); // attack runs to its end
    playerAnim.At("AttackSmall", 0.71f);
    // Only the player is stepped here, so it is the player's controller that sends the opponent
    // into its jump back.
    ASSERT_TRUE(StepUntil([&] { return player->curState->stateName == FSM_Name::BeAttacked; }));
    EXPECT_EQ(enemy->curState->stateName, FSM_Name::BeAttacked);
    EXPECT_EQ(enemy->curEnumState, CharactorState::JumpBack);
    EXPECT_FALSE(player->prepareJumpBack);
    // After the jump back of a touch in a regular bout: controls off, stopped, canReset.
    playerAnim.At("BeAttacked", 0.81f);
    ASSERT_TRUE(StepUntil([&] { return player->curEnumState == CharactorState::Idle; }));
    EXPECT_FALSE(player->canPressButton);
    EXPECT_FALSE(player->enabled());
    EXPECT_TRUE(player->canReset);
}

TEST_F(PlayerControls, ParriedAttackSpringsBackAloneAndRestsLonger) {
    player->Attack(nullptr, true);
    player->SetPrepareJumpBackAndIsBlock(true, true);
    playerAnim.At("AttackSmall", 0.71f);
    ASSERT_TRUE(StepUntil([&] { return player->curEnumState == CharactorState::JumpBack; }));
    EXPECT_EQ(enemy->curState->stateName, FSM_Name::Idle);
    playerAnim.At("BeAttacked", 0.85f);
    ASSERT_TRUE(StepUntil([&] { return player->curEnumState == CharactorState::Idle; }));
    // Unlike a touch, a parry leaves the player enabled, with controls on and no reset due; the
    // idle it returns to is marked by isBlockJumpBack instead.
    EXPECT_TRUE(player->enabled());
    EXPECT_TRUE(player->canPressButton);
    EXPECT_FALSE(player->canReset);
    EXPECT_TRUE(player->GetState<IdleState>(FSM_Name::Idle)->isBlockJumpBack);
}

// ------------------------------------------------------------------------- AI

class OpponentAI : public FencerFixture {
protected:
    void SetUp() override {
        FencerFixture::SetUp();
        // A fixed seed makes the random choices and durations repeat from run to run.
        engine::Random::seed(1234);
        behavior.AttackRange = 2.4f;
        behavior.IdleTimeRange = {0.9f, 1.8f};
        behavior.MoveRandomRange = {0.5f, 1.f};
        behavior.FindEnemyTimeRange = {0.8f, 1.5f};
        behavior.AttackIntervalTime = 2.6f;
        // At weight 0 the opponent decides against attacking; the launch test raises it to 1 so
        // that it does attack.
        behavior.WeightSkillAction = 0.f;
        // Names paired with weights: the two attacks are equally likely, and Block at 1 lets the
        // defence test count on it.
        skills = {"AttackSmall", 0.5f, "AttackBig", 0.5f, "Block", 1.f};
        enemy->SetAIData(behavior, skills);
        enemy->curEnumState = CharactorState::Idle;
        enemy->ChangeState(FSM_Name::Idle);
        SettleIdle(*enemy);
    }
    CSV_AIBehavior behavior;
    CSV_SkillGroup skills;
};

// The threshold jumps at 3.5: about 1.178 just below, 0.65 from there on, so the boundary belongs
// to the lower piece. It is 0.452 at a distance of 8, but above 1 again at 9.3.
TEST(OpponentPause, ThresholdGrowsToThreeAndAHalfThenFalls) {
    EXPECT_FLOAT_EQ(EnemyController::PauseThreshold(0.f), 0.1f);
    EXPECT_NEAR(EnemyController::PauseThreshold(3.4999f), 1.178f, 1e-3f);
    EXPECT_FLOAT_EQ(EnemyController::PauseThreshold(3.5f), 0.65f);
    EXPECT_GT(EnemyController::PauseThreshold(9.3f), 1.f);
}

TEST_F(OpponentAI, DefendsInTheNextStepWhenNormal) {
    enemy->isPlayerAttack = true;
    enemy->AIStep();
    EXPECT_EQ(enemy->curState->stateName, "Block");
    EXPECT_EQ(enemy->curEnumState, CharactorState::Block);
    // The step uses up the flag, so one attack is answered at most once.
    EXPECT_FALSE(enemy->isPlayerAttack);
}

TEST_F(OpponentAI, ChanceToDefendIsDiscardedMidStep) {
    enemy->curEnumState = CharactorState::MoveFoward;
    enemy->ChangeState(FSM_Name::MoveForward); // its step is not at its end
    enemy->isPlayerAttack = true;
    enemy->AIStep();
    EXPECT_FALSE(enemy->isPlayerAttack);
    EXPECT_EQ(enemy->curEnumState, CharactorState::MoveFoward);
    enemy->curState->canChangeState = true; // the step ends: too late, nothing deferred
    enemy->AIStep();
    // Only Block is ruled out, since the AI may pick another action once the step has ended.
    EXPECT_NE(enemy->curEnumState, CharactorState::Block);
}

TEST_F(OpponentAI, DecisionNotToAttackStartsAFullCooldownCancelledOutOfRange) {
    playerObj->transform().setPosition(glm::vec3(0.5f, 0.f, 0.f)); // 1.5 apart: in range
    enemy->AIStep();
    EXPECT_FALSE(enemy->attackIntervalOver);
    EXPECT_FLOAT_EQ(enemy->curAttackTime, 0.f); // weight 0: no attack
    int steps = 0;
    // The cap turns a cooldown that never ends into a failed check instead of a hang.
    while (!enemy->attackIntervalOver && steps < 1000) {
        // Zeroed timers mean no earlier move or pause is still running when the AI takes its next
        // step.
        enemy->curMoveTime = 0.f;
        enemy->curIdleTime = 0.f;
        enemy->AIStep();
        ++steps;
    }
    // 2.6 s at 0.02 s a step is 130 steps; the tolerance allows about two either way.
    EXPECT_NEAR(steps * 0.02f, 2.6f, 0.05f);
    // Out of range, a running cooldown ends at once.
    enemy->attackIntervalOver = false;
    enemy->attackIntervalTime = 1.f;
    // 4 from the opponent's start at x = 2, well beyond the attack range of 2.4.
    playerObj->transform().setPosition(glm::vec3(-2.f, 0.f, 0.f));
    enemy->AIStep();
    EXPECT_TRUE(enemy->attackIntervalOver);
    EXPECT_FLOAT_EQ(enemy->attackIntervalTime, 0.f);
}

TEST_F(OpponentAI, PreparesInIdleThenLaunchesOneOfItsAttacks) {
    behavior.WeightSkillAction = 1.f;
    enemy->SetAIData(behavior, skills);
    playerObj->transform().setPosition(glm::vec3(0.5f, 0.f, 0.f));
    enemy->AIStep();
    EXPECT_GT(enemy->curAttackTime, 0.f);
    // The preparation time is drawn from FindEnemyTimeRange, 0.8 to 1.5 s, so it lasts 75 steps at
    // most and the cap of 200 below is ample.
    EXPECT_GE(enemy->attackInterval, 0.8f);
    EXPECT_LE(enemy->attackInterval, 1.5f);
    int steps = 0;
    while (enemy->curEnumState == CharactorState::Idle && steps < 200) {
        enemy->AIStep();
        ++steps;
    }
    EXPECT_TRUE(enemy->curEnumState == CharactorState::Attack ||
                enemy->curEnumState == CharactorState::Skill);
    // The count leaves out the AIStep that began the preparation; the tolerance covers that one
    // step.
    EXPECT_NEAR(steps * 0.02f, enemy->attackInterval, 0.05f);
}

TEST_F(OpponentAI, OpponentThatMayNotWinStopsAttackingAtTwoTouches) {
    // A score model held in plain ints, starting at 0 to 2, so that no bout has to be played to
    // reach the opponent's second touch.
    struct Model : FencerScoreModel {
        int p = 0, e = 2;
        int PlayerScore() const override { return p; }
        void PlayerScore(int v) override { p = v; }
        int EnemyScore() const override { return e; }
        void EnemyScore(int v) override { e = v; }
    };
    enemy->fightModel = std::make_shared<Model>();
    enemy->canWin = false;
    EXPECT_FALSE(enemy->CanGetScore());
    enemy->canWin = true;
    EXPECT_TRUE(enemy->CanGetScore());
}

TEST(OpponentMayWin, OnlyTheFirstCareerLevelsAndTheSecondLessonHoldBack) {
    struct Case {
        bool tutorial2;
        GameMode mode;
        int city, level;
        bool mayWin;
    };
    const Case cases[] = {
        {false, GameMode::Regular, 1, 1, false},
        {false, GameMode::Time, 1, 3, false},
        {false, GameMode::Regular, 1, 4, true},
        {false, GameMode::Regular, 2, 1, true},
        {true, GameMode::Regular, 5, 2, false},
        // A ranking bout keeps whatever career level was played last: it does not hold back.
        {false, GameMode::Ranking, 1, 1, true},
    };
    // Level 4 is the first of city 1 at which the opponent may win, and the tutorial flag holds it
    // back even in city 5. The message names the failing row.
    for (const Case& c : cases)
        EXPECT_EQ(EnemyController::MayWin(c.tutorial2, c.mode, c.city, c.level), c.mayWin)
            << GameModeName(c.mode) << " city " << c.city << " level " << c.level;
}

TEST_F(OpponentAI, FarApartEveryMoveIsForward) {
    playerObj->transform().setPosition(glm::vec3(-6.f, 0.f, 0.f)); // 8 apart: threshold 0.452
    int forward = 0, back = 0;
    for (int i = 0; i < 200; ++i) {
        enemy->curEnumState = CharactorState::Idle;
        enemy->ChangeState(FSM_Name::Idle);
        // Makes the fresh idle leavable at once, in place of settling it for six steps. With the
        // timers at zero, each round is a new decision.
        enemy->curState->canChangeState = true;
        enemy->curMoveTime = 0.f;
        enemy->curIdleTime = 0.f;
        enemy->ChoiceIdleOrMove(8.f);
        if (enemy->curEnumState == CharactorState::MoveFoward) ++forward;
        if (enemy->curEnumState == CharactorState::MoveBack) ++back;
    }
    // Pauses are random, so the forward count has a loose lower bound, while a single step back
    // fails the test.
    EXPECT_GT(forward, 50);
    EXPECT_EQ(back, 0);
}

} // namespace
