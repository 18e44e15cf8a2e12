/*
 * Turns blade contacts into touches, parries and evasions for either fencer. awake picks the side
 * from the root's tag and wires the matching handlers; start caches the opponent's block states
 * and the ray points. Trigger callbacks and the per-frame swept ray then both feed
 * WeaponDetectMethod, which gathers the facts, asks DecideContact and applies the outcome to the
 * two controllers. The attacker's preventAttackMore flag is the shared guard: a decided contact
 * clears it, so further contacts give nothing until the controller sets it again.
 */
#include "fencing/ScoreDetector.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "fencing/Block_ReactiveState.h"
#include "fencing/EnemyController.h"
#include "fencing/PlayerController.h"
#include "fencing/ScoreDecision.h"
#include "framework/AudioManager.h"
#include "framework/FSM_Name.h"

#include <cmath>

namespace {
const std::string kEnemyBody = "EnemyBody";
const std::string kPlayerBody = "PlayerBody";
} // namespace

void ScoreDetector::declareFields(engine::SceneFields& f) {
    f.add("isNormalDetector", isNormalDetector, true);
    f.add("isRayCastScript", isRayCastScript, false);
}

void ScoreDetector::awake() {
    engine::GameObject& root = transform().root()->gameObject();
    ownerIsPlayer_ = root.compareTag("Player");
    if (ownerIsPlayer_) {
        player.reset(root.getComponent<PlayerController>());
        E_StayDetect.Add([this](engine::Collider& c) { PlayerWeaponDetect(c); });
        E_EnterDetect.Add([this](engine::Collider& c) {
            // The first contact is judged at once; isEnter then lets the later stay calls through.
            PlayerWeaponDetect(c);
            PlayerEnterDetect(c);
        });
        E_ExitDetect.Add([this](engine::Collider& c) { PlayerExitDetect(c); });
        if (isRayCastScript)
            E_RaycastDetect.Add([this](bool hit, engine::Collider* c) { PlayerWeaponDetectMethod(hit, c); });
        rayLayer = kPlayerWeaponRayLayer;
    } else {
        enemy.reset(root.getComponent<EnemyController>());
        E_StayDetect.Add([this](engine::Collider& c) { EnemyWeaponDetect(c); });
        E_EnterDetect.Add([this](engine::Collider& c) {
            EnemyWeaponDetect(c);
            EnemyEnterDetect(c);
        });
        E_ExitDetect.Add([this](engine::Collider& c) { EnemyExitDetect(c); });
        if (isRayCastScript)
            E_RaycastDetect.Add([this](bool hit, engine::Collider* c) { EnemyWeaponDetectMethod(hit, c); });
        rayLayer = kEnemyWeaponRayLayer;
    }
    if (!Owner())
        engine::Log::warning("ScoreDetector on '" + gameObject().name() + "': the fencer '" + root.name() +
                             "' has no " + (ownerIsPlayer_ ? "PlayerController" : "EnemyController"));
}

void ScoreDetector::start() {
    SetBlockReactiveAndBlockState();
    InitiateRayCastSet();
}

FencerController* ScoreDetector::Owner() const {
    if (ownerIsPlayer_) return player.get();
    return enemy.get();
}

// Needs the owner found in awake. Without an owner or an opponent both pointers keep their old
// values, null at first.
void ScoreDetector::SetBlockReactiveAndBlockState() {
    FencerController* owner = Owner();
    FencerController* opponent = owner ? owner->Opponent() : nullptr;
    if (!opponent) return;
    blockReactiveState = opponent->GetBlock_ReactiveState();
    blockState = opponent->GetBlockState();
}

void ScoreDetector::InitiateRayCastSet() {
    if (!isRayCastScript) return;
    engine::Transform* base = &transform();
    const std::string& name = gameObject().name();
    // The named points are searched under a common base: two parents above Bone003, one above
    // Bone002, otherwise this object itself.
    if (name == "Bone003" && base->parent() && base->parent()->parent())
        base = base->parent()->parent();
    else if (name == "Bone002" && base->parent())
        base = base->parent();
    engine::Transform* points[2] = {nullptr, nullptr};
    if (isNormalDetector) {
        points[0] = base->find("Point_1");
        points[1] = base->find("Point_2");
    } else {
        points[0] = transform().child(0);
        points[1] = transform().child(1);
    }
    for (int i = 0; i < 2; ++i) {
        if (!points[i]) {
            engine::Log::error("ScoreDetector on '" + name + "': ray point " + std::to_string(i + 1) +
                               " not found; this detector casts no rays");
            // Turning the flag off makes update return early, so a half-filled point array is not
            // used.
            isRayCastScript = false;
            return;
        }
        rayCastPoints[i].reset(&points[i]->gameObject());
        // Seeds the sweep, so the first update measures from here and not from the world origin.
        lastPositions[i] = points[i]->position();
    }
}

void ScoreDetector::RayCastUpdateMethod() {
    isRaycastCollision = false;
    rayHit_.reset();
    glm::vec3 current[2];
    for (int i = 0; i < 2; ++i) {
        engine::GameObject* p = rayCastPoints[i].get();
        // A lost point keeps its last position, which gives distance 0 and therefore no ray.
        current[i] = p ? p->transform().position() : lastPositions[i];
    }
    for (int i = 0; i < 2; ++i) {
        const glm::vec3 delta = current[i] - lastPositions[i];
        const float distance = std::sqrt(glm::dot(delta, delta));
        engine::RaycastHit hit;
        if (distance > 0.f && engine::Physics::raycast(lastPositions[i], delta, hit, distance,
                                                       engine::Physics::layerBit(rayLayer))) {
            isRaycastCollision = true;
            rayHit_.reset(hit.collider);
            // One hit is enough; if the first point hits, the second is not cast.
            break;
        }
    }
    // Both positions advance even after an early hit, so the next sweep covers just the next
    // frame's motion.
    lastPositions[0] = current[0];
    lastPositions[1] = current[1];
}

void ScoreDetector::update() {
    if (!isRayCastScript) return;
    RayCastUpdateMethod();
    // Invoked on misses too, with false and a null collider, which WeaponDetectMethod answers with
    // None.
    E_RaycastDetect.Invoke(isRaycastCollision, rayHit_.get());
}

void ScoreDetector::onTriggerEnter(engine::Collider& other) {
    E_EnterDetect.Invoke(other);
}
void ScoreDetector::onTriggerStay(engine::Collider& other) {
    // Stays count from the moment the opposing body has entered until it leaves; other colliders
    // do not set isEnter.
    if (isEnter) E_StayDetect.Invoke(other);
}
void ScoreDetector::onTriggerExit(engine::Collider& other) {
    E_ExitDetect.Invoke(other);
}

void ScoreDetector::PlayerEnterDetect(engine::Collider& other) {
    if (other.gameObject().compareTag(kEnemyBody)) isEnter = true;
}
void ScoreDetector::PlayerExitDetect(engine::Collider& other) {
    if (other.gameObject().compareTag(kEnemyBody)) isEnter = false;
}
void ScoreDetector::EnemyEnterDetect(engine::Collider& other) {
    if (other.gameObject().compareTag(kPlayerBody)) isEnter = true;
}
void ScoreDetector::EnemyExitDetect(engine::Collider& other) {
    if (other.gameObject().compareTag(kPlayerBody)) isEnter = false;
}

void ScoreDetector::PlayerWeaponDetect(engine::Collider& other) {
    // The tag test becomes isCollision, so a contact with anything but the enemy's body ends as
    // None.
    PlayerWeaponDetectMethod(other.gameObject().compareTag(kEnemyBody), &other);
}
void ScoreDetector::EnemyWeaponDetect(engine::Collider& other) {
    EnemyWeaponDetectMethod(other.gameObject().compareTag(kPlayerBody), &other);
}

DetectOutcome ScoreDetector::PlayerWeaponDetectMethod(bool isCollision, engine::Collider* other) {
    return WeaponDetectMethod(player.get(), isCollision, other);
}
DetectOutcome ScoreDetector::EnemyWeaponDetectMethod(bool isCollision, engine::Collider* other) {
    return WeaponDetectMethod(enemy.get(), isCollision, other);
}

DetectOutcome ScoreDetector::WeaponDetectMethod(FencerController* a, bool isCollision,
                                                engine::Collider* other) {
    if (!a || isOthersGetScore || !isCollision) return DetectOutcome::None;
    FencerController* b = a->Opponent();
    if (!b || !a->curState || !b->curState) return DetectOutcome::None;
    // The pointer cached at start may be null, for example if there was no opponent then; the
    // state is looked up anew in that case.
    Block_ReactiveState* reactive = blockReactiveState ? blockReactiveState : b->GetBlock_ReactiveState();
    ContactFacts facts;
    facts.detectorArmed = !isOthersGetScore;
    facts.isCollision = isCollision;
    facts.attackerPreventAttackMore = a->preventAttackMore;
    facts.attackerCanGetScore = a->canGetScore;
    facts.attackerStateCanGetScore = a->curState->canGetScore;
    facts.attackerState = a->curState->stateName;
    facts.defenderState = b->curState->stateName;
    // A defender without a reactive block cannot riposte, which also guarantees that reactive is
    // non-null in the ParryRiposte case.
    facts.defenderCanChangeReactive = reactive && reactive->CanChangeReactive();
    facts.defenderStateCanBeHit = b->curState->canBeHit;
    const DetectOutcome outcome = DecideContact(facts);
    if (outcome == DetectOutcome::None) return outcome;

    AudioManager* sound = AudioManager::Instance();
    switch (outcome) {
    case DetectOutcome::Evaded:
        // An evasion uses up the attack but queues no jump back.
        a->preventAttackMore = false;
        break;
    case DetectOutcome::Touch:
        ApplyTouch(*a, *b, other);
        break;
    case DetectOutcome::ParryRiposte:
        reactive->ChangeReactive();
        a->preventAttackMore = false;
        b->DefenceParticleShow();
        if (sound) sound->PlaySoundEffect("Block2");
        break;
    case DetectOutcome::Parry:
        a->preventAttackMore = false;
        b->DefenceParticleShow();
        if (sound) sound->PlaySoundEffect("Block");
        // The double attacks keep going for their second blade action.
        if (a->curState->stateName != FSM_Name::AttackTwice &&
            a->curState->stateName != FSM_Name::AttackTwiceSlow)
            a->SetPrepareJumpBackAndIsBlock(true, true);
        break;
    case DetectOutcome::None:
        break;
    }
    isRaycastCollision = false;
    E_Decision.Invoke(outcome);
    return outcome;
}

// Applies a touch by a on b. The scorer is queued for a jump back marked as not caused by a block;
// for the player, JumpBackStart begins it once Idle is reached.
void ScoreDetector::ApplyTouch(FencerController& a, FencerController& b, engine::Collider* other) {
    const bool broken = a.curState->stateName == FSM_Name::BrokenAttack;
    a.GetScore();
    a.SetPrepareJumpBackAndIsBlock(true, false);
    a.preventAttackMore = false;
    b.canGetScore = false; // no double touch
    // For the player, StateChanger switches the detectors on again when the jump back ends.
    a.ScoreDetectorsSet(false);
    // The position is computed now, at the moment of contact, though the burst appears a frame
    // later.
    startRoutine(ShowBurstNextFrame(engine::Ref<FencerController>(&b), CalculateScoreParticlePos(other)));
    if (AudioManager* sound = AudioManager::Instance()) {
        sound->PlaySoundEffect("BeHitted");
        sound->PlaySoundEffect("ScoreMachine", 0.2f);
        if (a.IsPlayerSide()) sound->PlaySoundEffect("Point", broken ? 0.5f : 0.4f);
    }
}

// Both parameters are taken by value because the routine outlives the ApplyTouch call that starts
// it. The fencer is fetched from its Ref after the wait and skipped if it is null by then.
engine::Routine ScoreDetector::ShowBurstNextFrame(engine::Ref<FencerController> b, glm::vec3 position) {
    co_await engine::WaitFrame{};
    if (FencerController* f = b.get()) f->ScoreParticleShow(position);
}

// Looks for the body along the part's negative right axis, up to 50 units, and uses the hit point.
// Otherwise it takes the collider's nearest bounds point, or the part's own position if there is
// no collider.
glm::vec3 ScoreDetector::CalculateScoreParticlePos(engine::Collider* trigger) const {
    const glm::vec3 origin = transform().position();
    glm::vec3 dir = -transform().right();
    const float len = std::sqrt(glm::dot(dir, dir));
    engine::RaycastHit hit;
    // The length test keeps dir / len from dividing by zero.
    if (len > 0.f &&
        engine::Physics::raycast(origin, dir / len, hit, 50.f, engine::Physics::layerBit(rayLayer)))
        return hit.point;
    return trigger ? trigger->closestPointOnBounds(origin) : origin;
}
