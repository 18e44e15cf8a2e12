#pragma once

#include "data/CSV_AIBehavior.h"
#include "data/CSV_SkillGroup.h"
#include "fencing/FencerController.h"
#include "framework/GameMode.h"

#include <memory>

namespace engine {
class Material;
class Transform;
} // namespace engine

class PlayerController;

// The computer opponent: a fencer whose AI, every physics step, stands, steps, prepares
// and launches one of two attacks, or answers a player attack with its defence, driven by
// its opponent, behaviour and skill-group table rows.
class EnemyController : public FencerController {
public:
    std::shared_ptr<engine::Material> enemyScoreMaterial;
    bool enemyWait = false;
    engine::Ref<PlayerController> playerController;
    int enemyID = 0;
    bool canWin = true;
    engine::Transform* playerTransform = nullptr;
    int behaviorID = 0;
    CSV_SkillGroup skillData;
    CSV_AIBehavior curBehavior;
    bool attackIntervalOver = true;
    float attackIntervalTime = 0.f;
    float curMoveTime = 0.f;
    float moveRandomTime = 0.f;
    float curIdleTime = 0.f;
    float idleRandomTime = 0.f;
    float attackInterval = 0.f;
    float curAttackTime = 0.f;
    bool isPlayerAttack = false;

    // Chooses the opponent row for the current city, level, round or ranking place and
    // loads its behaviour and skill group. False (logged) when a row is missing: the AI
    // then stays idle.
    bool InitiateAIData();
    void SetEnemyProperty();
    void GetScore() override;
    bool CanGetScore() const;
    // Whether the opponent may win the bout (else it stops attacking at 2 touches).
    static bool MayWin(bool tutorial2, GameMode mode, int city, int level);
    void ResetAIData();
    void ResetCharactor();
    void BackToNormalState();
    void SetJudgmentUntillJumpBack();
    void ChangeEnemyCloth(int SuitID);
    void RandomEnemyCloth();
    // Idle, stepping or backing, with the current state at its end.
    bool IsNormalState() const;
    void PlayAttackEffect();
    void PlayMoveBigEffect();
    void PlayMoveSmallEffect();

    // The opponent key for a choice of city, level, mode, ranking place and round, from the
    // tables; `previous` stays for a championship round outside 1 to 3. -1 when the city or
    // ranking row is missing.
    static int ChooseEnemyID(int cityID, int level, GameMode mode, int rankingLevel, int round, int previous,
                             bool tutorial1, bool tutorial2);
    // The pause threshold of the AI at distance d: 0.088 e^2 + 0.1 with e = d below 3.5,
    // else 6 - d.
    static float PauseThreshold(float d);

    // The AI's step (also callable by tests).
    void AIStep();
    void ChoiceIdleOrMove(float d);
    void AttackMethodCommit();

    FencerController* Opponent() const override;
    bool IsPlayerSide() const override { return false; }

    void awake() override;
    void onEnable() override;
    void start() override;
    void fixedUpdate() override;

    bool HasAIData() const { return hasAIData_; }
    // Gives the AI its behaviour and skill group directly (a bout loads them from the tables).
    void SetAIData(const CSV_AIBehavior& behavior, const CSV_SkillGroup& skills);

private:
    void StateChanger();
    void JumpBackStart();
    static GameMode Mode();
    bool hasAIData_ = false;
};
