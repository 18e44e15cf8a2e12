/*
 * Runs the reaction game's fencer as a state machine in which curEnumState serves as a lock.
 * ChangeAttackState and ChangeDefenceState accept a move only from Idle, and fixedUpdate goes back
 * to Idle once the current state sets canChangeState. WinAnimationChange sets finished_, which
 * stops both the stepping and any new move, so the closing clip is not replaced from here.
 */
#include "minigames/ReactionAnimator.h"

#include "engine/animation/Animation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "fencing/AnimationCurvesManager.h"
#include "fencing/AnimationFencerAnimator.h"
#include "fencing/AttackState_1.h"
#include "fencing/BlockState.h"
#include "fencing/IdleState.h"
#include "fencing/RetreatState.h"
#include "fencing/SkillState_1.h"
#include "framework/FSM_Name.h"
#include "minigames/HitBubblePlayerController.h"

void ReactionAnimator::declareFields(engine::SceneFields& f) {
    f.add("leftBorder", leftBorder, -2.f);
    f.add("rightBorder", rightBorder, 0.f);
}

void ReactionAnimator::awake() {
    // States already present are kept, so a second awake does not build them again.
    if (stateDic.empty()) RegisterStates();
    if (FencerAnimator* a = Animator()) HitBubblePlayerController::AttachPlayerSounds(*a);
}

void ReactionAnimator::RegisterStates() {
    if (!Animator()) {
        engine::Animation* player = gameObject().getComponentInChildren<engine::Animation>(true);
        if (!player) {
            engine::Log::error("ReactionAnimator: '" + gameObject().name() + "' has no animation player");
            return;
        }
        // The animator has to be in place before the states are made, because each one is
        // constructed with its pointer.
        SetAnimator(std::make_unique<AnimationFencerAnimator>(*player));
    }
    auto curves = AnimationCurvesManager::Load();
    FencerAnimator* a = Animator();
    engine::Transform* tr = &transform();
    RegisterState(std::make_unique<IdleState>(a));
    RegisterState(std::make_unique<AttackState_1>(a, tr, true, curves.get()));
    RegisterState(std::make_unique<SkillState_1>(a, tr, true, curves.get()));
    RegisterState(std::make_unique<BlockState>(a, nullptr));
    RegisterState(std::make_unique<RetreatState>(a, tr, true, curves.get()));
}

void ReactionAnimator::start() {
    curEnumState = CurState::Idle;
}

void ReactionAnimator::fixedUpdate() {
    if (finished_) return;
    StateExcute();
    // The Idle test keeps the machine from re-entering Idle on every step while the fencer is just
    // standing.
    if (curEnumState != CurState::Idle && curState && curState->canChangeState) {
        curEnumState = CurState::Idle;
        ChangeState(FSM_Name::Idle);
    }
}

void ReactionAnimator::ChangeAttackState() {
    if (finished_ || curEnumState != CurState::Idle) return;
    // With the default rightBorder of 0, a fencer at x = -1 steps forward with a chance of about
    // 0.4; at x = 0 or beyond it lunges on the spot and no random number is drawn.
    if (transform().position().x < rightBorder && engine::Random::value() < kAttackMoveChance) {
        curEnumState = CurState::AttackMove;
        ChangeState(FSM_Name::AttackBig);
    } else {
        curEnumState = CurState::Attack;
        ChangeState(FSM_Name::AttackSmall);
    }
}

void ReactionAnimator::ChangeDefenceState() {
    if (finished_ || curEnumState != CurState::Idle) return;
    // No chance is involved here: with the default leftBorder of -2, x = -1 gives Retreat, while x
    // = -2 gives Block.
    if (transform().position().x > leftBorder) {
        curEnumState = CurState::DefenceMove;
        ChangeState(FSM_Name::Retreat);
    } else {
        curEnumState = CurState::Defence;
        ChangeState(FSM_Name::Block);
    }
}

void ReactionAnimator::WinAnimationChange(bool isWin) {
    isWinShow = isWin;
    finished_ = true;
    if (FencerAnimator* a = Animator()) a->CrossFade(isWin ? "Win" : "Lose", 0.2f);
}

// Meaningful after WinAnimationChange, which sets isWinShow and so the clip asked about. A missing
// animator or a time of exactly 0 counts as done, so a clip that never advances cannot hold up a
// caller.
bool ReactionAnimator::IsWinAnimationDone() const {
    const FencerAnimator* a = Animator();
    if (!a) return true;
    const float t = a->GetNormalizedTime(isWinShow ? "Win" : "Lose");
    return t == 0.f || t > 0.9f;
}
