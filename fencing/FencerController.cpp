/*
 * Holds what both fencers share between setup and the end of a bout. Setup has two steps:
 * InitiateFencer registers the states and finds detectors and particles, then LookUpBoutParts
 * finds the referee, the body, the lamp and a score model. The later methods work on those stored
 * references and check them for null, so a fencer without a lamp, particle or body skips that
 * effect. The first tutorial flag decides both which score model is looked up and which one
 * ScoreModel() returns.
 */
#include "fencing/FencerController.h"

#include "data/PlayerPrefsManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "fencing/BlockState.h"
#include "fencing/Block_ReactiveState.h"
#include "fencing/ExtentionMethod.h"
#include "fencing/FencerAnimator.h"
#include "fencing/FencerReferee.h"
#include "fencing/FencerScoreModel.h"
#include "fencing/ScoreDetector.h"
#include "framework/FSM_Name.h"
#include "framework/MVCName.h"
#include "framework/MVC_MainController.h"

FencerController::FencerController() = default;
FencerController::~FencerController() = default;

void FencerController::declareFields(engine::SceneFields& f) {
    f.add("defenceParticle", defenceParticlePath_, std::string());
    f.add("scoreParticle", scoreParticlePath_, std::string());
    f.add("scoreLamp", scoreLampPath_, std::string("ScoreLamp"));
}

void FencerController::awake() {}

// May run again: states are registered only into an empty dictionary, so existing state objects
// survive, and a particle is searched for only while its reference is empty. The detector list is
// rebuilt each time.
void FencerController::InitiateFencer(bool isPlayer) {
    if (stateDic.empty()) ExtentionMethod::RegisterAllOfState(*this, isPlayer);
    CollectDetectors();
    auto findParticle = [this](const std::string& path) -> engine::ParticleSystem* {
        // An empty path means the scene wants no such effect, so it gives null without the warning
        // that a path leading nowhere gets.
        if (path.empty()) return nullptr;
        engine::Transform* t = transform().find(path);
        auto* ps = t ? t->gameObject().getComponent<engine::ParticleSystem>() : nullptr;
        if (!ps)
            engine::Log::warning("fencer '" + gameObject().name() + "': no particle effect at '" + path +
                                 "'");
        return ps;
    };
    if (!defenceParticle) defenceParticle.reset(findParticle(defenceParticlePath_));
    if (!scoreParticle) scoreParticle.reset(findParticle(scoreParticlePath_));
}

void FencerController::CollectDetectors() {
    // Cleared first, or a second call would list each detector twice.
    scoreDetectors.clear();
    for (ScoreDetector* d : gameObject().getComponentsInChildren<ScoreDetector>(true))
        scoreDetectors.emplace_back(d);
}

// The referee, body and lamp are searched for only while unset, so another call retries just what
// is missing. The score model is fetched on each call.
void FencerController::LookUpBoutParts() {
    engine::World* world = engine::World::current();
    if (!judgment_ && world) {
        // FencerReferee is a plain interface, not a component, so the reference stores its
        // Component side and Referee() casts back.
        if (auto* r = world->findObjectOfType<FencerReferee>())
            judgment_.reset(dynamic_cast<engine::Component*>(r));
    }
    if (!m_RigidBody) m_RigidBody.reset(getComponent<engine::Rigidbody>());
    if (!scoreLampMaterial) {
        if (engine::Transform* lamp = transform().find(scoreLampPath_)) {
            if (auto* r = lamp->gameObject().getComponent<engine::Renderer>())
                scoreLampMaterial = r->material();
        }
        if (!scoreLampMaterial)
            engine::Log::warning("fencer '" + gameObject().name() + "': no score lamp renderer at '" +
                                 scoreLampPath_ + "'");
    }
    auto& mvc = MVC_MainController::Instance();
    // Only the model chosen by the flag is fetched. If the screen registry has none of the right
    // type, the earlier pointer stays.
    if (TutorialFlag1()) {
        if (auto m =
                std::dynamic_pointer_cast<FencerScoreModel>(mvc.GetModel<MVC_Model>(MVCName::NewbieGuide)))
            newbieModel = m;
    } else {
        if (auto m = std::dynamic_pointer_cast<FencerScoreModel>(mvc.GetModel<MVC_Model>(MVCName::FightUI)))
            fightModel = m;
    }
}

// Null until LookUpBoutParts has found the model for the current flag, so callers must check.
FencerScoreModel* FencerController::ScoreModel() const {
    return TutorialFlag1() ? newbieModel.get() : fightModel.get();
}

bool FencerController::TutorialFlag1() const {
    return useTutorialFlags && PlayerPrefsManager::NewbieGuide_1();
}
bool FencerController::TutorialFlag2() const {
    return useTutorialFlags && PlayerPrefsManager::NewbieGuide_2();
}

FencerReferee* FencerController::Referee() const {
    return dynamic_cast<FencerReferee*>(judgment_.get());
}

// With moveFactor 0.2 and attackFactor 0.1, "MoveForward" gets 0.2 while "LightAttack" gets 0.1.
// The jump back is not in the footwork list, so it takes the attack factor too.
void FencerController::ApplySpeeds(float moveFactor, float attackFactor) {
    const float modelScale = transform().localScale().x;
    for (BaseState* s : States()) {
        const bool footwork = s->stateName == FSM_Name::Retreat || s->stateName == FSM_Name::MoveBack ||
                              s->stateName == FSM_Name::MoveForward;
        s->SetAnimationSpeed(footwork ? moveFactor : attackFactor, modelScale);
    }
}

// A kinematic body is left alone, and the comparison avoids writing a velocity that is already
// zero.
void FencerController::LimitVelocity() {
    engine::Rigidbody* rb = m_RigidBody.get();
    if (rb && !rb->isKinematic() && rb->velocity() != glm::vec3(0.f)) rb->setVelocity(glm::vec3(0.f));
}

void FencerController::SetKinematic(bool kinematic) {
    if (engine::Rigidbody* rb = m_RigidBody.get()) rb->setKinematic(kinematic);
}

void FencerController::SetPrepareJumpBackAndIsBlock(bool prepare, bool isBlock) {
    prepareJumpBack = prepare;
    isBlockJumpBack = isBlock;
}

void FencerController::ScoreDetectorsSet(bool canScore) {
    // The detector's flag has the opposite sense: arming with true clears isOthersGetScore.
    for (auto& d : scoreDetectors)
        if (ScoreDetector* det = d.get()) det->isOthersGetScore = !canScore;
}

void FencerController::ScoreParticleShow(const glm::vec3& position) {
    engine::ParticleSystem* ps = scoreParticle.get();
    // A burst still playing is neither moved nor restarted, so a second hit during it shows
    // nothing new.
    if (!ps || ps->isPlaying()) return;
    ps->transform().setPosition(position);
    ps->play();
}

void FencerController::DefenceParticleShow() {
    engine::ParticleSystem* ps = defenceParticle.get();
    if (ps && !ps->isPlaying()) ps->play();
}

Block_ReactiveState* FencerController::GetBlock_ReactiveState() const {
    return GetState<Block_ReactiveState>(FSM_Name::Block_Reactive);
}

BlockState* FencerController::GetBlockState() const {
    return GetState<BlockState>(FSM_Name::Block);
}

void FencerController::SetBlockReactiveAndBlockStateDelay() {
    for (auto& d : scoreDetectors)
        if (ScoreDetector* det = d.get()) det->SetBlockReactiveAndBlockState();
}

void FencerController::ChangeGameFinishAnimation(bool isWin) {
    // Remembered so that IsGameFinishAnimationDone asks about the same clip.
    isWinAnimation = isWin;
    if (FencerAnimator* a = Animator()) a->CrossFade(isWin ? "Win" : "Lose", 0.1f);
}

bool FencerController::IsGameFinishAnimationDone() const {
    FencerAnimator* a = Animator();
    // Without an animator the clip counts as done, so a caller waiting for the end is not held up.
    if (!a) return true;
    const float t = a->GetNormalizedTime(isWinAnimation ? "Win" : "Lose");
    return t == 0.f || t > 0.9f;
}

void FencerController::LightScoreLamp(const glm::vec3& rgb) {
    if (!scoreLampMaterial) return;
    // The old routine must stop first, or its end would put out the new light. With touches at 0 s
    // and 0.5 s, it would go dark at 0.8 s instead of 1.3 s.
    if (lampRoutine_) stopRoutine(lampRoutine_);
    lampRoutine_ = startRoutine(LampRoutine(rgb));
}

// The colour is taken by value because the coroutine outlives the call, and a reference could
// dangle after the wait. The local pointer keeps the material alive for the same time.
engine::Routine FencerController::LampRoutine(glm::vec3 rgb) {
    std::shared_ptr<engine::Material> lamp = scoreLampMaterial;
    lamp->setColor("_TintColor", glm::vec4(rgb, 0.6f));
    co_await engine::WaitSeconds{0.8f};
    // Alpha 0 turns the lamp off; the tint itself stays.
    lamp->setColor("_TintColor", glm::vec4(rgb, 0.f));
}
