/*
 * Runs a three-step skill demonstration between a fencer and an opponent, with the opponent, panel
 * and scenery looked up from scene paths. ModelShow puts the suit's weapon on view, and the
 * three-name ChangeState starts ShowRoutine, which resets positions, lights the panel and enters
 * each state through PlayState. Meanwhile fixedUpdate executes the current state and returns the
 * fencer to Idle once that state allows a change. The end of the routine raises E_SkillShowDone
 * and sets hidePending_, which the next update turns into a call to ModelDisShow.
 */
#include "economy/SkillShowModel.h"

#include "economy/EconomyTools.h"
#include "economy/EquipControllUI.h"

#include "engine/animation/Animation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneFields.h"
#include "engine/core/World.h"
#include "fencing/Block_ReactiveState.h"
#include "fencing/ExtentionMethod.h"
#include "fencing/FencerAnimator.h"
#include "framework/AudioManager.h"
#include "framework/FSM_Name.h"

void SkillShowModel::declareFields(engine::SceneFields& f) {
    f.add("weaponParent", weaponParentPath_, std::string("Weapon_Parent"));
    f.add("equipControllUI", equipControllUIPath_, std::string());
    f.add("opponent", opponentPath_, std::string());
    f.add("scenery", sceneryPath_, std::string());
}

void SkillShowModel::awake() {
    if (stateDic.empty()) ExtentionMethod::RegisterAllOfState(*this, true);
    if (FencerAnimator* a = Animator()) {
        a->AddEventReceiver("PlayAttackEffect", [] {
            if (AudioManager* audio = AudioManager::Instance()) audio->PlayerAttack();
        });
        a->AddEventReceiver("PlayMoveBigEffect", [] {
            if (AudioManager* audio = AudioManager::Instance()) audio->PlayerMove(true);
        });
        a->AddEventReceiver("PlayMoveSmallEffect", [] {
            if (AudioManager* audio = AudioManager::Instance()) audio->PlayerMove(false);
        });
    }
    FSMController::ChangeState(std::string(FSM_Name::Idle));
    // ResetPositions puts the fencer back here, so that the steps of a demonstration start from
    // the same spot.
    orignPos = transform().localPosition();
    if (engine::GameObject* g = gameObject().findDescendant(weaponParentPath_))
        weaponParent = &g->transform();
    if (engine::World* world = engine::World::current()) {
        // The panel is hidden until a demonstration: found through its active root.
        const auto slash = equipControllUIPath_.find('/');
        // The path is cut at its first slash: "UI/Panel/Demo" gives the root "UI" and the child
        // path "Panel/Demo". A path without a slash finds no panel.
        engine::GameObject* root =
            slash == std::string::npos ? nullptr : world->find(equipControllUIPath_.substr(0, slash));
        engine::Transform* panel =
            root ? root->transform().find(equipControllUIPath_.substr(slash + 1)) : nullptr;
        if (panel) equipControllUI = panel->gameObject().getComponent<EquipControllUI>();
        if (!equipControllUI && !equipControllUIPath_.empty())
            engine::Log::warning("SkillShowModel: no demonstration panel '" + equipControllUIPath_ + "'");
        if (!opponentPath_.empty()) opponent = world->find(opponentPath_);
        if (!sceneryPath_.empty()) scenery = world->find(sceneryPath_);
    }
    if (opponent) opponentPos_ = opponent->transform().localPosition();
}

void SkillShowModel::start() {
    // The opponent is found again in case it was created after this model.
    if (!opponent && !opponentPath_.empty())
        if (engine::World* world = engine::World::current()) opponent = world->find(opponentPath_);
    if (opponent) opponentPos_ = opponent->transform().localPosition();
}

void SkillShowModel::onEnable() {
    FSMController::ChangeState(std::string(FSM_Name::Idle));
    isIdleState = true;
}

void SkillShowModel::fixedUpdate() {
    // The state runs before its canChangeState is read, so one that finishes in this step goes
    // back to Idle in the same step.
    StateExcute();
    // isIdleState keeps Idle from being entered again at every step.
    if (!isIdleState && curState && curState->canChangeState) {
        FSMController::ChangeState(std::string(FSM_Name::Idle));
        isIdleState = true;
    }
}

void SkillShowModel::update() {
    if (!hidePending_) return;
    hidePending_ = false;
    ModelDisShow();
}

void SkillShowModel::ModelShow(int suitID) {
    // Cancels a hide still waiting for update, which would otherwise switch the model off right
    // after it was shown.
    hidePending_ = false;
    EconomyTools::SetActiveWithChildren(&gameObject(), true);
    if (!weaponParent) return;
    // The weapons all go off first so that one suit's weapon is left on view: suit 3 switches on
    // the child named "3". If no child has that name, no weapon is shown.
    for (engine::Transform* child : weaponParent->children())
        EconomyTools::SetActiveWithChildren(&child->gameObject(), false);
    weaponParent->gameObject().setActive(true);
    if (engine::Transform* weapon = weaponParent->find(std::to_string(suitID)))
        EconomyTools::SetActiveWithChildren(&weapon->gameObject(), true);
}

void SkillShowModel::ModelDisShow() {
    EconomyTools::SetActiveWithChildren(&gameObject(), false);
    if (opponent) EconomyTools::SetActiveWithChildren(opponent, false);
    if (scenery) EconomyTools::SetActiveWithChildren(scenery, false);
}

// An unknown name leaves the current state and isIdleState as they were.
void SkillShowModel::PlayState(const std::string& name) {
    BaseState* state = GetState(name);
    if (!state) {
        engine::Log::warning("SkillShowModel: no state '" + name + "'");
        return;
    }
    if (name == FSM_Name::Block_Reactive)
        if (auto* reactive = dynamic_cast<Block_ReactiveState*>(state)) reactive->ChangeReactive();
    FSMController::ChangeState(state);
    // From here fixedUpdate watches for the state's end and brings Idle back.
    isIdleState = false;
    OpponentAnswer(name);
}

void SkillShowModel::ChangeState(const std::string& stateName1, const std::string& stateName2,
                                 const std::string& stateName3) {
    // A second play restarts the demonstration.
    if (showRoutine_) stopRoutine(showRoutine_);
    showRoutine_ = startRoutine(ShowRoutine(stateName1, stateName2, stateName3));
}

engine::Animation* SkillShowModel::OpponentAnimation() const {
    return opponent ? opponent->getComponentInChildren<engine::Animation>(true) : nullptr;
}

// The opponent gives each state something to act on: it takes the attacks and attacks
// into the parries and evasions.
void SkillShowModel::OpponentAnswer(const std::string& state) {
    engine::Animation* a = OpponentAnimation();
    if (!a) return;
    // rfind with position 0 is a prefix test, so both "Block" and "Block_Reactive" count as
    // defence.
    const bool defence = state.rfind("Block", 0) == 0 || state == "Evade_Reactive" || state == "Retreat";
    const char* clip = defence ? "AttackSmall" : "Block";
    // Checking for the clip first spares the warning that crossFade logs for a missing one.
    if (a->state(clip)) a->crossFade(clip, 0.1f);
}

void SkillShowModel::ResetPositions() {
    transform().setLocalPosition(orignPos);
    if (opponent) opponent->transform().setLocalPosition(opponentPos_);
}

engine::Routine SkillShowModel::ShowRoutine(std::string s1, std::string s2, std::string s3) {
    ResetPositions();
    if (opponent) EconomyTools::SetActiveWithChildren(opponent, true);
    if (scenery) EconomyTools::SetActiveWithChildren(scenery, true);
    if (engine::Animation* a = OpponentAnimation(); a && a->state("Idle")) a->crossFade("Idle");
    if (equipControllUI) equipControllUI->InitiateData();
    co_await engine::WaitSeconds{0.5f};
    // These point at the routine's own parameters, which live in its frame across the waits.
    const std::string* names[3] = {&s1, &s2, &s3};
    for (int i = 0; i < 3; ++i) {
        if (equipControllUI) equipControllUI->LightPosChange(i + 1);
        PlayState(*names[i]);
        co_await engine::WaitSeconds{1.5f};
        // The last step skips the reset and the pause, since the pair is hidden next.
        if (i == 2) break;
        ResetPositions();
        if (engine::Animation* a = OpponentAnimation(); a && a->state("Idle")) a->crossFade("Idle");
        if (equipControllUI) equipControllUI->LightPosChange(4);
        co_await engine::WaitSeconds{0.5f};
    }
    // Cleared before the event, so listeners already see IsShowing() return false.
    showRoutine_ = 0;
    E_SkillShowDone();
    hidePending_ = true;
}
