/*
 * Assembles what a fencer's states need and registers them with its state machine. The short
 * overload finds the parts on the fencer's object and passes them to the longer one, which builds
 * the states. The animator has to exist before that, because the states receive it as a plain
 * pointer.
 */
#include "fencing/ExtentionMethod.h"

#include "engine/animation/Animation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "fencing/AnimationCurvesManager.h"
#include "fencing/AnimationFencerAnimator.h"
#include "fencing/AttackState_1.h"
#include "fencing/AttackTwiceSlowState.h"
#include "fencing/AttackTwiceState.h"
#include "fencing/BlockState.h"
#include "fencing/Block_ReactiveState.h"
#include "fencing/BrokenAttackState.h"
#include "fencing/EnemyController.h"
#include "fencing/Evade_ReactiveState.h"
#include "fencing/FSMController.h"
#include "fencing/IdleState.h"
#include "fencing/JumpBackState.h"
#include "fencing/LightAttackState.h"
#include "fencing/MoveBackState.h"
#include "fencing/MoveFowardState.h"
#include "fencing/PlayerController.h"
#include "fencing/RetreatState.h"
#include "fencing/SkillState_1.h"

void ExtentionMethod::RegisterAllOfState(FSMController& fsm, bool isPlayer) {
    auto curves = AnimationCurvesManager::Load();
    // An animator set beforehand is kept, and the model is then not searched for a player.
    if (!fsm.Animator()) {
        engine::Animation* player = fsm.gameObject().getComponentInChildren<engine::Animation>(true);
        if (!player) {
            engine::Log::error("fencer '" + fsm.gameObject().name() +
                               "' has no animation player on its model; it gets no states");
            return;
        }
        // The state machine owns this wrapper, while the wrapped player stays a component of the
        // model.
        fsm.SetAnimator(std::make_unique<AnimationFencerAnimator>(*player));
    }
    // Stays null when the child or its box collider is missing, which the states accept.
    engine::Collider* trigger = nullptr;
    if (engine::Transform* t = fsm.transform().find("DefenceTrigger"))
        trigger = t->gameObject().getComponent<engine::BoxCollider>();
    // The defence trigger is on only while a block state holds it.
    if (trigger && trigger->enabled()) trigger->setEnabled(false);
    RegisterAllOfState(fsm, isPlayer, *fsm.Animator(), curves.get(), trigger);
}

void ExtentionMethod::RegisterAllOfState(FSMController& fsm, bool isPlayer, FencerAnimator& animation,
                                         const AnimationCurvesManager* curves,
                                         engine::Collider* defenceTrigger) {
    engine::Transform* tr = &fsm.transform();
    FencerAnimator* a = &animation;
    // Stays null if the object lacks the controller for its side.
    FencerController* owner = nullptr;
    if (isPlayer)
        owner = fsm.gameObject().getComponent<PlayerController>();
    else
        owner = fsm.gameObject().getComponent<EnemyController>();
    // Idle must come first, because RegisterState makes the first state registered the current
    // one.
    fsm.RegisterState(std::make_unique<IdleState>(a));
    fsm.RegisterState(std::make_unique<MoveFowardState>(a, tr, isPlayer, curves));
    fsm.RegisterState(std::make_unique<MoveBackState>(a, tr, isPlayer, curves));
    fsm.RegisterState(std::make_unique<AttackState_1>(a, tr, isPlayer, curves));
    fsm.RegisterState(std::make_unique<SkillState_1>(a, tr, isPlayer, curves));
    // This state and Block_ReactiveState below share one defence trigger.
    fsm.RegisterState(std::make_unique<BlockState>(a, defenceTrigger));
    // The scale is read once, at registration, so the value passed is the one the fencer has at
    // this moment.
    fsm.RegisterState(std::make_unique<JumpBackState>(a, tr, isPlayer, curves, tr->localScale().x));
    fsm.RegisterState(std::make_unique<RetreatState>(a, tr, isPlayer, curves));
    fsm.RegisterState(std::make_unique<Block_ReactiveState>(a, tr, isPlayer, curves, defenceTrigger));
    fsm.RegisterState(std::make_unique<AttackTwiceState>(a, tr, isPlayer, curves, owner));
    fsm.RegisterState(std::make_unique<BrokenAttackState>(a, tr, isPlayer, curves));
    fsm.RegisterState(std::make_unique<AttackTwiceSlowState>(a, tr, isPlayer, curves, owner));
    fsm.RegisterState(std::make_unique<Evade_ReactiveState>(a, tr, isPlayer, curves));
    fsm.RegisterState(std::make_unique<LightAttackState>(a));
}
