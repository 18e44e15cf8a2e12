/*
 * Steers the computer fencer one physics step at a time: a finished action falls back to Idle, a
 * pending jump back begins, the current state runs, and then the AI may pick the next state.
 * curEnumState labels the kind of state while curState is the state object being run, so the two
 * are changed together. The AI's timers double as phase flags: a value above zero means that
 * preparing, walking or pausing is under way. Decisions need the behaviour and skill data that
 * start() loads from the tables or SetAIData gives directly.
 */
#include "fencing/EnemyController.h"

#include "data/CSVManager.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "engine/resources/Resources.h"
#include "fencing/FencerAnimator.h"
#include "fencing/FencerReferee.h"
#include "fencing/FencerScoreModel.h"
#include "fencing/IdleState.h"
#include "fencing/PlayerController.h"
#include "fencing/ScoreDisplayHook.h"
#include "framework/AudioManager.h"
#include "framework/FSM_Name.h"
#include "framework/GameData.h"

#include <exception>

GameMode EnemyController::Mode() {
    return GameData::gameMode;
}

FencerController* EnemyController::Opponent() const {
    return playerController.get();
}

// InitiateFencer comes first because the effect receivers are added only if an animator is present
// by then.
void EnemyController::awake() {
    InitiateFencer(false);
    if (FencerAnimator* a = Animator()) {
        a->AddEventReceiver("PlayAttackEffect", [this] { PlayAttackEffect(); });
        a->AddEventReceiver("PlayMoveBigEffect", [this] { PlayMoveBigEffect(); });
        a->AddEventReceiver("PlayMoveSmallEffect", [this] { PlayMoveSmallEffect(); });
    }
}

// ResetCharactor leaves the component disabled, so its next enabling comes through here.
// ChangeState runs Idle's entry action, which registration alone does not do.
void EnemyController::onEnable() {
    if (TutorialFlag1()) return;
    curEnumState = CharactorState::Idle;
    ChangeState(FSM_Name::Idle);
    ScoreDetectorsSet(true);
    preventAttackMore = true;
    canGetScore = true;
}

void EnemyController::start() {
    curEnumState = CharactorState::Idle;
    LookUpBoutParts();
    if (engine::Resources::hasCurrent() && !enemyScoreMaterial)
        enemyScoreMaterial = engine::Resources::current().load<engine::Material>("Materials/EnemyScore");
    ScoreDisplayHook::Show(0, enemyScoreMaterial);
    InitiateAIData();
    canWin = MayWin(TutorialFlag2(), GameData::gameMode, GameData::CurCityID, GameData::Level);
}

// The tutorial flags win over the mode, and ranking ignores city and level. Career levels count
// from 1 while the city's list counts from 0, so level 3 reads index 2. Level 6 has one opponent
// per round: rounds 1, 2 and 3 read indices 5, 6 and 7.
int EnemyController::ChooseEnemyID(int cityID, int level, GameMode mode, int rankingLevel, int round,
                                   int previous, bool tutorial1, bool tutorial2) {
    if (tutorial1) return 99;
    if (tutorial2) return 100;
    const CSVManager& data = CSVManager::Instance();
    if (mode == GameMode::Ranking) {
        const CSV_Ranking* r = data.CSV_RankingDic.Find(rankingLevel);
        return r ? r->EnemyID : -1;
    }
    const CSV_City* city = data.CSV_CityDic.Find(cityID);
    if (!city) return -1;
    int index = level - 1;
    if (level == 6) {
        if (round < 1 || round > 3) return previous;
        index = 4 + round;
    }
    // Catches level 0 and lists shorter than the index asked for; -1 then matches the result for a
    // missing row.
    if (index < 0 || index >= static_cast<int>(city->EnemyID.size())) return -1;
    return static_cast<int>(city->EnemyID[static_cast<std::size_t>(index)]);
}

// City 1 level 3 gives false, while city 1 level 4 and city 2 level 1 give true. The tutorial test
// stands before the ranking test, so it holds in that mode too.
bool EnemyController::MayWin(bool tutorial2, GameMode mode, int city, int level) {
    if (tutorial2) return false;
    // The gentle first levels of the career; a ranking bout is not one of them, whichever
    // career level was played last.
    if (mode == GameMode::Ranking) return true;
    return !(city == 1 && level >= 1 && level <= 3);
}

// hasAIData_ is cleared first and set again only once both rows are copied, so a missing row
// leaves AIStep doing nothing. The player's transform is taken before the tables are read and so
// does not depend on them.
bool EnemyController::InitiateAIData() {
    if (PlayerController* p = playerController.get()) playerTransform = &p->transform();
    hasAIData_ = false;
    try {
        const FencerScoreModel* model = ScoreModel();
        const int round = model ? model->curRound() : 1;
        const int id =
            ChooseEnemyID(GameData::CurCityID, GameData::Level, GameData::gameMode, GameData::rankingLevel,
                          round, enemyID, TutorialFlag1(), TutorialFlag2());
        const CSVManager& data = CSVManager::Instance();
        const CSV_Enemy* row = data.CSV_EnemyDic.Find(id);
        if (!row) {
            engine::Log::error("opponent: no CSV_Enemy row " + std::to_string(id) + " for city " +
                               std::to_string(GameData::CurCityID) + " level " +
                               std::to_string(GameData::Level));
            return false;
        }
        // Stored before SetEnemyProperty, which finds its row by this ID. It is also the
        // `previous` value for the next call of ChooseEnemyID.
        enemyID = id;
        behaviorID = row->AIBehavior;
        const CSV_AIBehavior* behavior = data.CSV_AIBehaviorDic.Find(behaviorID);
        const CSV_SkillGroup* skills = data.CSV_SkillGroupDic.Find(row->SkillGroup);
        if (!behavior || !skills) {
            engine::Log::error("opponent " + std::to_string(id) + ": missing " +
                               (!behavior ? "CSV_AIBehavior row " + std::to_string(behaviorID)
                                          : "CSV_SkillGroup row " + std::to_string(row->SkillGroup)));
            return false;
        }
        curBehavior = *behavior;
        skillData = *skills;
        // The AI reads elements 0 and 1 of these ranges unchecked, so each must hold two values.
        // An empty range becomes {0, 0} and {2} becomes {2, 2}, a fixed time.
        auto pad = [](std::vector<float>& range) {
            while (range.size() < 2)
                range.push_back(range.empty() ? 0.f : range.front());
        };
        pad(curBehavior.IdleTimeRange);
        pad(curBehavior.MoveRandomRange);
        pad(curBehavior.FindEnemyTimeRange);
        hasAIData_ = true;
        SetEnemyProperty();
    } catch (const std::exception& e) {
        engine::Log::error(std::string("opponent: the data tables cannot be read: ") + e.what());
        return false;
    }
    return true;
}

// Pads the ranges as InitiateAIData does, but leaves enemyID, behaviorID and the speeds as they
// were.
void EnemyController::SetAIData(const CSV_AIBehavior& behavior, const CSV_SkillGroup& skills) {
    curBehavior = behavior;
    skillData = skills;
    for (auto* range :
         {&curBehavior.IdleTimeRange, &curBehavior.MoveRandomRange, &curBehavior.FindEnemyTimeRange})
        while (range->size() < 2)
            range->push_back(range->empty() ? 0.f : range->front());
    hasAIData_ = true;
}

void EnemyController::SetEnemyProperty() {
    const CSV_Enemy* row = CSVManager::Instance().CSV_EnemyDic.Find(enemyID);
    if (row) ApplySpeeds(row->MoveSpeed, row->AttackSpeed);
}

// Without a score model the display shows 0, and the lamp still lights.
void EnemyController::GetScore() {
    FencerScoreModel* model = ScoreModel();
    int score = 0;
    if (model) {
        model->EnemyScore(model->EnemyScore() + 1);
        score = model->EnemyScore();
    }
    ScoreDisplayHook::Show(score, enemyScoreMaterial);
    LightScoreLamp(glm::vec3(1.f, 0.f, 0.f));
}

// With canWin false, attacks may be prepared at 0 or 1 touches but not at 2. AIStep asks this when
// it decides to prepare, not again when the attack is launched.
bool EnemyController::CanGetScore() const {
    if (canWin) return true;
    const FencerScoreModel* model = ScoreModel();
    return !model || model->EnemyScore() < 2;
}

// Zero timers mean no phase is running, and attackIntervalOver lets the next step in range roll
// for an attack at once.
void EnemyController::ResetAIData() {
    isPlayerAttack = false;
    curAttackTime = 0.f;
    curIdleTime = 0.f;
    attackIntervalTime = 0.f;
    curMoveTime = 0.f;
    attackIntervalOver = true;
}

// Ends disabled, so a caller must enable the component again to resume fencing.
// SetKinematic(false) undoes what JumpBackStart set for the jump back.
void EnemyController::ResetCharactor() {
    transform().setPosition(bornPoint);
    curEnumState = CharactorState::Idle;
    ChangeState(FSM_Name::Idle);
    prepareJumpBack = false;
    preventAttackMore = true;
    enemyWait = false;
    ResetAIData();
    setEnabled(false);
    SetKinematic(false);
}

void EnemyController::BackToNormalState() {
    canGetScore = true;
    curEnumState = CharactorState::Idle;
    ChangeState(FSM_Name::Idle);
}

// enemyWait keeps fixedUpdate from calling AIStep; ResetCharactor clears it.
void EnemyController::SetJudgmentUntillJumpBack() {
    FencerReferee* referee = Referee();
    if (referee && referee->IsGameDone()) {
        enemyWait = true;
        referee->SetHasJumpBack();
    }
}

// One number picks both textures, so suit and mask match: 3 loads Cloth_3 and Mask_3.
void EnemyController::ChangeEnemyCloth(int SuitID) {
    if (!engine::Resources::hasCurrent()) return;
    engine::Resources& res = engine::Resources::current();
    const std::string number = std::to_string(SuitID);
    auto cloth = res.load<engine::Material>("Materials/EnemyCloth");
    auto mask = res.load<engine::Material>("Materials/EnemyMask");
    if (cloth) cloth->setMainTexture(res.load<engine::Texture>("Texture/Cloth_" + number));
    if (mask) mask->setMainTexture(res.load<engine::Texture>("Texture/Mask_" + number));
}

void EnemyController::RandomEnemyCloth() {
    ChangeEnemyCloth(engine::Random::range(2, 6));
}

// The label alone is not enough: a step still in progress has canChangeState false and must not be
// cut short by the AI.
bool EnemyController::IsNormalState() const {
    if (curEnumState != CharactorState::Idle && curEnumState != CharactorState::MoveFoward &&
        curEnumState != CharactorState::MoveBack)
        return false;
    return curState && curState->canChangeState;
}

void EnemyController::PlayAttackEffect() {
    if (AudioManager* s = AudioManager::Instance()) s->EnemyAttack();
}
void EnemyController::PlayMoveBigEffect() {
    if (AudioManager* s = AudioManager::Instance()) s->EnemyMove(true);
}
void EnemyController::PlayMoveSmallEffect() {
    if (AudioManager* s = AudioManager::Instance()) s->EnemyMove(false);
}

// StateChanger runs before JumpBackStart so that an attack ending in this step is already Idle
// when the pending jump back looks for that. The AI comes last, so a state it enters is first
// executed in the next step.
void EnemyController::fixedUpdate() {
    LimitVelocity();
    StateChanger();
    JumpBackStart();
    FSMController::fixedUpdate();
    // In the guided first bout the script moves the opponent; it takes no decisions itself.
    // Nor does it before the referee first calls the fencers to fence: while the bout's
    // entrance and ready sequence play, the player's controls are not live yet.
    const FencerReferee* referee = Referee();
    if (!enemyWait && !TutorialFlag1() && (!referee || referee->FencingStarted())) AIStep();
}

void EnemyController::StateChanger() {
    if (!curState) return;
    switch (curEnumState) {
    case CharactorState::Attack:
    case CharactorState::Skill:
        if (curState->canChangeState) {
            preventAttackMore = true;
            BackToNormalState();
        }
        break;
    case CharactorState::Block:
        if (curState->canChangeState) BackToNormalState();
        break;
    case CharactorState::JumpBack:
        if (!curState->canChangeState) break;
        // A jump back after a block lets the exchange go on, so scoring opens again at once. One
        // after a touch ends the exchange: outside Time mode the AI waits, and canReset is raised.
        if (isBlockJumpBack) {
            ScoreDetectorsSet(true);
            preventAttackMore = true;
            canGetScore = true;
            // Set before BackToNormalState, so the flag is already there when Idle's entry action
            // runs.
            if (auto* idle = GetState<IdleState>(FSM_Name::Idle)) idle->isBlockJumpBack = true;
        } else {
            SetJudgmentUntillJumpBack();
            if (Mode() != GameMode::Time) enemyWait = true;
            ScoreDetectorsSet(true);
            canGetScore = true;
            canReset = true;
            preventAttackMore = true;
        }
        BackToNormalState();
        break;
    default:
        break; // idle and footwork are the AI's
    }
}

// prepareJumpBack stays set until the jump really starts, so the request is tried again each step.
// After a block it waits for the current state to allow a change; after a touch it waits for the
// Idle label and then sends both fencers back.
void EnemyController::JumpBackStart() {
    if (!prepareJumpBack || !curState) return;
    if (isBlockJumpBack) {
        if (curState->canChangeState) {
            curEnumState = CharactorState::JumpBack;
            ChangeState(FSM_Name::BeAttacked);
            prepareJumpBack = false;
        }
        return;
    }
    if (curEnumState != CharactorState::Idle) return;
    ChangeState(FSM_Name::BeAttacked);
    curEnumState = CharactorState::JumpBack;
    ResetAIData();
    PlayerController* player = playerController.get();
    if (player) {
        // The touched fencer's jump back is a touch's, whatever it did before.
        player->isBlockJumpBack = false;
        player->curEnumState = CharactorState::JumpBack;
        player->ChangeState(FSM_Name::BeAttacked);
    }
    // Outside Time mode both bodies turn kinematic for the jump; ResetCharactor releases this one.
    if (Mode() != GameMode::Time) {
        SetKinematic(true);
        if (player) player->SetKinematic(true);
    }
    prepareJumpBack = false;
}

// The phases are tried in order of priority: defence, attack preparation, attack decision,
// walking, pausing, then a new choice. A phase that takes the step returns, so lower ones do not
// disturb it.
void EnemyController::AIStep() {
    if (!hasAIData_) return;
    const float dt = engine::Time::fixedDeltaTime();
    // Defence: one chance, in the step after the player's attack starts.
    if (isPlayerAttack) {
        if (!IsNormalState()) {
            isPlayerAttack = false;
        } else {
            const float v = engine::Random::value();
            isPlayerAttack = false;
            // With a weight of 0.3, a roll of 0.25 defends. A roll of 0.6 uses up the chance and
            // the step goes on below.
            if (v < skillData.SkillWeight_3 && GetState(skillData.Skill_3)) {
                curEnumState = CharactorState::Block;
                ChangeState(skillData.Skill_3);
                ResetAIData();
                return;
            }
        }
    }
    // Preparing an attack.
    if (curAttackTime > 0.f) {
        // With attackInterval 0.11 and a step of 0.02, six steps bring the timer to 0.12 and the
        // seventh launches the attack.
        if (curAttackTime > attackInterval)
            AttackMethodCommit();
        else
            curAttackTime += dt;
        return;
    }
    const glm::vec3 self = transform().position();
    // Without a player transform the distance counts as 0.
    const glm::vec3 other = playerTransform ? playerTransform->position() : self;
    const float d = glm::length(self - other);
    // Leaving the attack range cancels the rest of the interval, so coming back into range allows
    // a new roll at once.
    if (d > curBehavior.AttackRange && !attackIntervalOver) {
        attackIntervalTime = 0.f;
        attackIntervalOver = true;
    }
    // The interval starts whether or not the roll succeeds. Without that, a fencer standing in
    // range would roll every step and attack almost at once, however small the weight.
    if (d < curBehavior.AttackRange && IsNormalState() && attackIntervalOver) {
        const float v = engine::Random::value();
        if (v < curBehavior.WeightSkillAction && CanGetScore()) {
            curEnumState = CharactorState::Idle;
            ChangeState(FSM_Name::Idle);
            attackInterval =
                engine::Random::range(curBehavior.FindEnemyTimeRange[0], curBehavior.FindEnemyTimeRange[1]);
            // Drops any walk or pause in progress, so it does not resume after the attack.
            curMoveTime = 0.f;
            curIdleTime = 0.f;
            // The timer is 0 here because a positive one returned above. Adding dt makes it
            // positive, which marks the preparation as running.
            if (curAttackTime > attackInterval)
                AttackMethodCommit();
            else
                curAttackTime += dt;
        }
        attackIntervalOver = false;
        return;
    }
    // The interval runs alongside walking and pausing, so this block does not return.
    if (!attackIntervalOver) {
        if (attackIntervalTime > curBehavior.AttackIntervalTime) {
            attackIntervalTime = 0.f;
            attackIntervalOver = true;
        } else {
            attackIntervalTime += dt;
        }
    }
    if (curMoveTime > 0.f) {
        // A walk outlasts its time until the current step of footwork can change, so the movement
        // is not broken off.
        if (curMoveTime > moveRandomTime && IsNormalState()) {
            ChangeState(FSM_Name::Idle);
            curEnumState = CharactorState::Idle;
            curMoveTime = 0.f;
        } else {
            curMoveTime += dt;
        }
        return;
    }
    if (curIdleTime > 0.f) {
        if (curIdleTime > idleRandomTime)
            curIdleTime = 0.f;
        else
            curIdleTime += dt;
        return;
    }
    if (IsNormalState()) ChoiceIdleOrMove(d);
}

// A roll above this value moves, otherwise the fencer pauses. At d = 1 it is 0.188, at d = 3 it is
// 0.892 and at d = 3.5 it drops to 0.65. Just below 3.5 it is about 1.18, which no roll up to 1
// exceeds.
float EnemyController::PauseThreshold(float d) {
    const float e = d < 3.5f ? d : 6.f - d;
    return 0.088f * e * e + 0.1f;
}

void EnemyController::ChoiceIdleOrMove(float d) {
    if (TutorialFlag1()) return;
    const float dt = engine::Time::fixedDeltaTime();
    const float v = engine::Random::value();
    if (v > PauseThreshold(d)) {
        moveRandomTime =
            engine::Random::range(curBehavior.MoveRandomRange[0], curBehavior.MoveRandomRange[1]);
        const float w = engine::Random::value();
        // The farther the player, the likelier a step forward: at d = 4.5 a roll below 0.75
        // advances, at d = 1.5 it takes one below 0.25.
        if (w < d / 6.f) {
            curEnumState = CharactorState::MoveFoward;
            ChangeState(FSM_Name::MoveForward);
        } else {
            curEnumState = CharactorState::MoveBack;
            ChangeState(FSM_Name::MoveBack);
        }
        // A timer above zero sends the next AIStep into its walking branch instead of a new
        // choice.
        curMoveTime += dt;
    } else {
        idleRandomTime = engine::Random::range(curBehavior.IdleTimeRange[0], curBehavior.IdleTimeRange[1]);
        if (idleRandomTime < curIdleTime)
            curIdleTime = 0.f;
        else
            curIdleTime += dt;
    }
}

// With SkillWeight_1 at 0.7, a roll of 0.65 launches Skill_1 and one of 0.8 launches Skill_2. If
// the chosen name is not registered, the fencer keeps its state.
void EnemyController::AttackMethodCommit() {
    const float v = engine::Random::value();
    if (v < skillData.SkillWeight_1) {
        if (GetState(skillData.Skill_1)) {
            curEnumState = CharactorState::Attack;
            ChangeState(skillData.Skill_1);
        }
    } else if (GetState(skillData.Skill_2)) {
        curEnumState = CharactorState::Skill;
        ChangeState(skillData.Skill_2);
    }
    // Cleared even when nothing was launched, or AIStep would commit again every step.
    curAttackTime = 0.f;
}
