#pragma once

#include "engine/core/Object.h"
#include "fencing/FSMController.h"
#include "framework/CharactorState.h"

#include <glm/glm.hpp>

#include <memory>
#include <string>
#include <vector>

namespace engine {
class Material;
class ParticleSystem;
class Rigidbody;
} // namespace engine

class Block_ReactiveState;
class BlockState;
class FencerReferee;
class FencerScoreModel;
class ScoreDetector;

// What the player's and the opponent's fencer share: score, lamp, the jump back after
// touches and parries, the weapon detectors, the end-of-bout clip and the reset to the
// start mark. PlayerController and EnemyController derive from it.
//
// Scene data: "defenceParticle", "scoreParticle" (paths below the fencer of objects with a
// ParticleSystem), "scoreLamp" (path of the lamp, default "ScoreLamp").
class FencerController : public FSMController {
public:
    FencerController();
    ~FencerController() override;

    glm::vec3 bornPoint{0.f};
    CharactorState curEnumState = CharactorState::Idle;
    bool preventAttackMore = true;
    bool canGetScore = true;
    bool canReset = false;
    bool prepareJumpBack = false;
    bool isBlockJumpBack = false;
    bool isWinAnimation = false;
    engine::Ref<engine::Rigidbody> m_RigidBody;
    // The bout's score model ("FightUI") and the tutorial's ("NewbieGuide").
    std::shared_ptr<FencerScoreModel> fightModel;
    std::shared_ptr<FencerScoreModel> newbieModel;
    std::shared_ptr<engine::Material> scoreLampMaterial;
    std::vector<engine::Ref<ScoreDetector>> scoreDetectors;
    engine::Ref<engine::ParticleSystem> defenceParticle;
    engine::Ref<engine::ParticleSystem> scoreParticle;
    // While false the tutorial flags of the store are not consulted (a development duel
    // always plays as after the tutorial).
    bool useTutorialFlags = true;

    // The fencer on the other side of the piste.
    virtual FencerController* Opponent() const = 0;
    virtual bool IsPlayerSide() const = 0;
    // One touch for this fencer.
    virtual void GetScore() = 0;

    void SetPrepareJumpBackAndIsBlock(bool prepare, bool isBlock);
    // Arms (true) or disarms (false) every detector on the weapon.
    void ScoreDetectorsSet(bool canGetScore);
    void ScoreParticleShow(const glm::vec3& position);
    void DefenceParticleShow();
    Block_ReactiveState* GetBlock_ReactiveState() const;
    BlockState* GetBlockState() const;
    // Asks every detector to look up the opponent's two block states again.
    void SetBlockReactiveAndBlockStateDelay();
    void ChangeGameFinishAnimation(bool isWin);
    bool IsGameFinishAnimationDone() const;

    // Every state gets the move factor ("Retreat", "MoveBack", "MoveForward") or the
    // attack factor (all others), and the fencer's x scale.
    void ApplySpeeds(float moveFactor, float attackFactor);
    void SetKinematic(bool kinematic);
    // The referee on the main camera, if any.
    FencerReferee* Referee() const;
    void SetReferee(engine::Component* referee) { judgment_.reset(referee); }
    // The tutorial flags as this fencer honours them.
    bool TutorialFlag1() const;
    bool TutorialFlag2() const;
    // The model the touches go to: the tutorial's while the first tutorial flag is set.
    FencerScoreModel* ScoreModel() const;

    void declareFields(engine::SceneFields& f) override;
    void awake() override;

protected:
    // Registers the state set unless it is already registered, collects the detectors and
    // finds the particles and the lamp.
    void InitiateFencer(bool isPlayer);
    void CollectDetectors();
    // Looks up the referee, the sound player, the rigid body, the lamp material and the
    // score models (first frame).
    void LookUpBoutParts();
    // Collisions never push a fencer: a non-zero velocity is zeroed.
    void LimitVelocity();
    // The lamp lights in the colour for 0.8 s.
    void LightScoreLamp(const glm::vec3& rgb);

private:
    engine::Routine LampRoutine(glm::vec3 rgb);
    engine::Ref<engine::Component> judgment_;
    std::string defenceParticlePath_;
    std::string scoreParticlePath_;
    std::string scoreLampPath_ = "ScoreLamp";
    std::uint64_t lampRoutine_ = 0;
};
