/*
 * Connects the on-screen controls to the player, swaps in the press handlers of the lessons and
 * plays what follows each press. TakeLessonPress accepts one press per offered control; the
 * handler then lets time run, puts the fencers into their states and hands back to
 * GuideSceneController, mostly by installing a detection from a routine. Time has two independent
 * holders, the lesson's isGuidePaused and the panel's isPanelPaused, and is released only when
 * neither is set. start() must run before RegisterButtonEvent, and that before the first lesson.
 */
#include "tutorial/NewbieGuideController.h"

#include "bout/PauseController.h"
#include "data/PlayerPrefsManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/ui/TweenAlpha.h"
#include "engine/ui/UIBoxCollider.h"
#include "engine/ui/UISprite.h"
#include "fencing/EnemyController.h"
#include "fencing/FencerAnimator.h"
#include "fencing/PlayerController.h"
#include "framework/AnimationName.h"
#include "framework/AudioManager.h"
#include "framework/BackListener.h"
#include "framework/FSM_Name.h"
#include "framework/MVCName.h"
#include "framework/MVC_MainController.h"
#include "tutorial/GuideSceneController.h"
#include "tutorial/NewbieGuideModel.h"
#include "tutorial/NewbieGuideView.h"

namespace {
// The order follows the constants below. Button() and the arrays in RegisterButtonEvent use it
// too, so a new control has to take the same place in each.
constexpr const char* kControlPaths[] = {
    "Player_Control_Panel/Back_Button", "Player_Control_Panel/Foward_Button",
    "Player_Control_Panel/Attack_Button", "Player_Control_Panel/Block_Button",
    "Player_Control_Panel/Skill_Button"};
constexpr int kBack = 0, kFoward = 1, kAttack = 2, kBlock = 3, kSkill = 4;
// How long the end waits for both fencers to stand before it celebrates anyway.
constexpr float kIdleWaitLimit = 6.f;
} // namespace

void NewbieGuideController::InitiateName() {
    _name = MVCName::NewbieGuide;
}

void NewbieGuideController::UseMVC() {
    auto& registry = MVC_MainController::Instance();
    registry.RegisterController<NewbieGuideController>(&gameObject());
    model = registry.RegisterModel<NewbieGuideModel>();
    view = registry.RegisterView<NewbieGuideView>(&gameObject());
}

// GuideSceneController::start() calls this directly because it needs the view and the pause panel
// at once. started_ makes a second call do nothing, so the score and pause handlers are added only
// once.
void NewbieGuideController::start() {
    if (started_) return;
    started_ = true;
    MVC_Controller::start();
    if (view) view->InitiateData(&transform());
    if (engine::World* world = engine::World::current()) {
        if (engine::GameObject* camera = world->find("Main Camera"))
            guidesceneController.reset(camera->getComponent<GuideSceneController>());
        if (!guidesceneController)
            guidesceneController.reset(world->findObjectOfType<GuideSceneController>());
    }
    if (!guidesceneController)
        engine::Log::error("NewbieGuideController: no GuideSceneController in the scene");
    RegisterModelEvent();
    InitiatePauseController();
    if (AudioManager* audio = AudioManager::Instance()) audio->SetBgm();
    // Taken after InitiatePauseController, which sets pauseController. The back handler checks the
    // Ref at each call and does nothing once the panel is gone.
    engine::Ref<PauseController> pause(pauseController);
    BackListener::ChangeBaseBack([pause] {
        if (PauseController* p = pause.get()) p->PauseMethod(nullptr);
    });
}

void NewbieGuideController::RegisterModelEvent() {
    if (!model) return;
    engine::Ref<NewbieGuideView> v(view);
    model->playerGetScore.Add([v](int score) {
        if (NewbieGuideView* target = v.get()) target->UpdatePlayerScore(score);
    });
    model->enemyGetScore.Add([v](int score) {
        if (NewbieGuideView* target = v.get()) target->UpdateEnemyScore(score);
    });
}

void NewbieGuideController::InitiatePauseController() {
    pauseController = PauseController::GetPauseObj(&transform(), kPauseDepth);
    if (!pauseController) return;
    engine::Ref<NewbieGuideController> self(this);
    pauseController->E_Continue.Add([self] {
        if (NewbieGuideController* c = self.get()) c->ContinueMethod();
    });
    pauseController->E_Pause.Add([self] {
        if (NewbieGuideController* c = self.get()) c->PauseMethod();
    });
}

// While isPanelPaused is set, LessonWaiting refuses presses, so a lesson cannot be answered behind
// the open panel.
void NewbieGuideController::PauseMethod() {
    isPanelPaused = true;
    if (PlayerController* p = player.get()) p->canPressButton = false;
    engine::Time::setTimeScale(0.f);
}

// Closing the panel during a lesson leaves time at 0, because the lesson still holds it: with the
// block lesson up, it is the press on Block that sets the scale back to 1.
void NewbieGuideController::ContinueMethod() {
    isPanelPaused = false;
    GuideSceneController* guide = guidesceneController.get();
    if (!guide || !guide->isGuidePaused) engine::Time::setTimeScale(1.f);
    if (PlayerController* p = player.get()) p->canPressButton = true;
}

// Null for an ID outside 0 to 4, and also for a control that RegisterButtonEvent did not find.
// SetColliderEnabled and SetOnlyListener accept that null.
engine::GameObject* NewbieGuideController::Button(int ID) const {
    engine::GameObject* buttons[] = {back_Btn, foward_Btn, attack_Btn, block_Btn, skill_Btn};
    return ID >= 0 && ID < 5 ? buttons[ID] : nullptr;
}

// The arrays share one index: 3 ties Block_Button, defenceSprite and PlayerController::Block
// together. The handlers added here pass press and release straight to the player, which is what
// the movement lessons use; for attack, block and skill a lesson replaces them later. A control
// that is not found is logged and skipped, and the others are still connected.
void NewbieGuideController::RegisterButtonEvent(engine::Transform* UIRoot,
                                                PlayerController* playerController) {
    engine::GameObject** buttons[] = {&back_Btn, &foward_Btn, &attack_Btn, &block_Btn, &skill_Btn};
    engine::UISprite** sprites[] = {&backSprite, &fowardSprite, &attackSprite, &defenceSprite, &skillSprite};
    using Operation = void (PlayerController::*)(engine::GameObject*, bool);
    const Operation operations[] = {&PlayerController::MoveBack, &PlayerController::MoveFowrd,
                                    &PlayerController::Attack, &PlayerController::Block,
                                    &PlayerController::Skill};
    engine::Ref<PlayerController> ref(playerController);
    for (int i = 0; i < 5; ++i) {
        engine::Transform* t = UIRoot ? UIRoot->find(kControlPaths[i]) : nullptr;
        if (!t) {
            engine::Log::error(std::string("NewbieGuideController: no control '") + kControlPaths[i] + "'");
            continue;
        }
        *buttons[i] = &t->gameObject();
        *sprites[i] = t->gameObject().getComponent<engine::UISprite>();
        const Operation operation = operations[i];
        engine::UIEventListener::PressHandler handler = [ref, operation](engine::GameObject& control,
                                                                         bool pressed) {
            if (PlayerController* p = ref.get()) (p->*operation)(&control, pressed);
        };
        engine::UIEventListener::get(t->gameObject()).onPress.push_back(handler);
        // These copies are kept apart from the control, whose own handler list SetOnlyListener
        // empties during the lessons.
        if (i == kAttack) attackEvent = handler;
        if (i == kBlock) blockEvent = handler;
        if (i == kSkill) skillEvent = handler;
    }
    if (engine::Transform* button = transform().find("Upper_Panel/Pause_Button")) {
        // Copies pauseController as it is now, so start() must have set it; with an empty Ref a
        // click does nothing.
        engine::Ref<PauseController> pause(pauseController);
        engine::UIEventListener::get(button->gameObject())
            .onClick.push_back([pause](engine::GameObject& control) {
                if (PauseController* p = pause.get()) p->PauseMethod(&control);
            });
    } else {
        engine::Log::error("NewbieGuideController: no 'Upper_Panel/Pause_Button'");
    }
}

void NewbieGuideController::ShowPressed(engine::UISprite* sprite, bool isPress) {
    if (sprite) sprite->setSpriteName(isPress ? pressedSpriteName : normalSpriteName);
}

void NewbieGuideController::SetWhite(engine::UISprite* sprite) {
    if (sprite) sprite->setColor(glm::vec4(1.f));
}

// The handlers hold a pointer to the sprite member, not the sprite, and read it when the event
// fires. They therefore use what RegisterButtonEvent stored, and a null sprite is ignored by
// ShowPressed.
void NewbieGuideController::RegisterPlayerEvent(PlayerController* p) {
    if (!p) return;
    auto swap = [](engine::UISprite* NewbieGuideController::*sprite,
                   engine::Ref<NewbieGuideController> self) {
        return [sprite, self](bool isPress) {
            if (NewbieGuideController* c = self.get()) ShowPressed(c->*sprite, isPress);
        };
    };
    engine::Ref<NewbieGuideController> self(this);
    p->E_MoveBackChange.Add(swap(&NewbieGuideController::backSprite, self));
    p->E_MoveFowardChange.Add(swap(&NewbieGuideController::fowardSprite, self));
    p->E_AttackChange.Add(swap(&NewbieGuideController::attackSprite, self));
    p->E_SkillChange.Add(swap(&NewbieGuideController::skillSprite, self));
    p->E_BlockChange.Add(swap(&NewbieGuideController::defenceSprite, self));
}

void NewbieGuideController::SetColliderEnabled(engine::GameObject* control, bool enabled) {
    if (!control) return;
    if (auto* collider = control->getComponent<engine::UIBoxCollider>()) collider->setEnabled(enabled);
}

// Empties the press list, so the handler from RegisterButtonEvent no longer reaches
// PlayerController and the lesson alone decides what a press does. Click handlers stay as they
// are.
void NewbieGuideController::SetOnlyListener(engine::GameObject* control,
                                            void (NewbieGuideController::*handler)(engine::GameObject&,
                                                                                   bool)) {
    if (!control) return;
    engine::Ref<NewbieGuideController> self(this);
    auto& listener = engine::UIEventListener::get(*control);
    listener.onPress.clear();
    listener.onPress.push_back([self, handler](engine::GameObject& c, bool pressed) {
        if (NewbieGuideController* target = self.get()) (target->*handler)(c, pressed);
    });
}

// Does for the first attack what LiftControl does later, but has no earlier control to put back
// and closes the colliders of the other four controls. From here on LiftControl opens them one at
// a time, for the control being taught.
void NewbieGuideController::AttackShow(bool) {
    if (view) {
        view->SetButtonMark(kFoward, false);
        view->SetDepthToShow(kAttack, true);
        view->SetButtonMark(kAttack, true);
    }
    SetWhite(fowardSprite);
    SetWhite(backSprite);
    for (int id : {kBack, kFoward, kSkill, kBlock})
        SetColliderEnabled(Button(id), false);
    SetColliderEnabled(attack_Btn, true);
    RegisterAttackSmallGuide();
}

void NewbieGuideController::RegisterAttackSmallGuide() {
    SetOnlyListener(attack_Btn, &NewbieGuideController::AttackSmallGuide);
}

bool NewbieGuideController::LessonWaiting() const {
    const GuideSceneController* guide = guidesceneController.get();
    return guide && guide->isGuidePaused && !isPanelPaused;
}

// The sprite follows press and release alike, but only the first press in a waiting lesson is
// accepted. A press returns true and sets tapAttack; its release returns false; a second press
// returns false because tapAttack is still set. Callers start their routine only on true, so it
// cannot run twice for one lesson.
bool NewbieGuideController::TakeLessonPress(int ID, engine::UISprite* sprite, bool isPress) {
    ShowPressed(sprite, isPress);
    if (!isPress || tapAttack || !LessonWaiting()) return false;
    tapAttack = true;
    if (view) view->SetButtonMark(ID, false);
    SetColliderEnabled(Button(ID), false);
    return true;
}

// The hidden control's collider needs no change, since TakeLessonPress closed it when it was used.
// A null handler keeps the present one, which AttackBigNew relies on for the skill.
// ResetAttackState is called for each new control because a set tapAttack would refuse its press.
void NewbieGuideController::LiftControl(int hide, int show,
                                        void (NewbieGuideController::*handler)(engine::GameObject&, bool)) {
    if (view) {
        view->SetDepthToShow(hide, false);
        view->SetDepthToShow(show, true);
        view->SetButtonMark(show, true);
    }
    SetColliderEnabled(Button(show), true);
    if (handler) SetOnlyListener(Button(show), handler);
    ResetAttackState();
}

void NewbieGuideController::AttackSmallGuide(engine::GameObject&, bool isPress) {
    if (TakeLessonPress(kAttack, attackSprite, isPress)) startRoutine(EnemyMoveFoward());
}

engine::Routine NewbieGuideController::EnemyMoveFoward() {
    GuideSceneController* guide = guidesceneController.get();
    if (!guide) co_return;
    engine::Ref<GuideSceneController> script(guide);
    guide->GuideStart();
    guide->PlayerAttackSmall();
    co_await engine::WaitSeconds{0.01f};
    SetWhite(attackSprite);
    co_await engine::WaitSeconds{1.f};
    SetWhite(attackSprite);
    if (GuideSceneController* g = script.get()) {
        // With the default distance of 3, an opponent 5 away walks in until the gap is 3 or less.
        // One already that close stays put, and the detection passes on its first step.
        if (g->Distance() > g->distance) g->EnemyEnter(FSM_Name::MoveForward, CharactorState::MoveFoward);
        g->SetEvent(&GuideSceneController::EnemyMoveFowardDetect);
    }
}

void NewbieGuideController::BlockGuide(engine::GameObject&, bool isPress) {
    if (!TakeLessonPress(kBlock, defenceSprite, isPress)) return;
    if (GuideSceneController* guide = guidesceneController.get()) guide->GuideStart();
    startRoutine(PlayerBlock());
}

// The attack and the block are entered with no wait between them, so they line up however late the
// press came. The detection installed 0.4 s later waits for the player's state to return to Idle.
engine::Routine NewbieGuideController::PlayerBlock() {
    engine::Ref<GuideSceneController> script(guidesceneController.get());
    if (GuideSceneController* g = script.get()) g->EnemyEnter(FSM_Name::AttackSmall, CharactorState::Attack);
    if (PlayerController* p = player.get()) {
        p->setEnabled(true);
        p->curEnumState = CharactorState::Block;
        p->ChangeState(FSM_Name::Block);
    }
    co_await engine::WaitSeconds{0.4f};
    SetWhite(defenceSprite);
    if (GuideSceneController* g = script.get()) g->SetEvent(&GuideSceneController::BlockFinishiDetect);
}

void NewbieGuideController::BlockToAttackSmallGuide(engine::GameObject&, bool isPress) {
    if (TakeLessonPress(kAttack, attackSprite, isPress)) startRoutine(AttackBigGuideRoutine());
}

engine::Routine NewbieGuideController::AttackBigGuideRoutine() {
    engine::Ref<GuideSceneController> script(guidesceneController.get());
    if (GuideSceneController* g = script.get()) {
        g->GuideStart();
        g->PlayerAttackSmall();
    }
    co_await engine::WaitSeconds{0.2f};
    SetWhite(attackSprite);
    // The skill's handler is put on before the control is offered, as AttackBigNew passes none.
    // Clearing tapAttack this early lets no press through: LessonWaiting stays false until
    // AttackBigNew calls GuidePause.
    SetOnlyListener(skill_Btn, &NewbieGuideController::AttackBigGuide);
    tapAttack = false;
    co_await engine::WaitSeconds{0.7f};
    if (GuideSceneController* g = script.get()) {
        g->EnemyEnter(FSM_Name::MoveBack, CharactorState::MoveBack);
        g->SetEvent(&GuideSceneController::DetectBlockMoveBackFinish);
    }
}

void NewbieGuideController::AttackBigGuide(engine::GameObject&, bool isPress) {
    if (!TakeLessonPress(kSkill, skillSprite, isPress)) return;
    if (GuideSceneController* guide = guidesceneController.get()) guide->StartAttackBig();
    SetColliderEnabled(attack_Btn, false);
    startRoutine(Guide_1_Finish());
}

engine::Routine NewbieGuideController::Guide_1_Finish() {
    constexpr float kRepeat = 0.2f;
    engine::Ref<GuideSceneController> script(guidesceneController.get());
    // Fetches both fencers anew at each call, so no raw pointer is kept across a wait. If the
    // guide or a fencer is gone, the routine ends there and the panels do not fade.
    auto fencers = [&script]() -> std::pair<PlayerController*, EnemyController*> {
        GuideSceneController* g = script.get();
        if (!g) return {nullptr, nullptr};
        return {g->playerController.get(), g->enemeyController.get()};
    };
    co_await engine::WaitSeconds{kRepeat};
    SetWhite(attackSprite);
    // The first look at the fencers comes 1.4 s after the press (0.2 + 1 + 0.2), so a skill that
    // has only just begun is not taken for a finished one.
    co_await engine::WaitSeconds{1.f};
    co_await engine::WaitSeconds{kRepeat};
    // Both fencers stand, then one celebrates and the other hangs its head.
    for (float waited = 0.f;; waited += kRepeat) {
        auto [p, e] = fencers();
        if (!p || !e) co_return;
        FencerAnimator* pa = p->Animator();
        FencerAnimator* ea = e->Animator();
        // A fencer without an animator counts as standing. The time in waited covers this loop
        // alone, in steps of 0.2, so the limit of 6 is reached after about 30 polls.
        const bool standing =
            (!pa || pa->IsPlaying(AnimationName::Idle)) && (!ea || ea->IsPlaying(AnimationName::Idle));
        if (standing || waited >= kIdleWaitLimit) {
            p->ChangeGameFinishAnimation(true);
            e->ChangeGameFinishAnimation(false);
            break;
        }
        co_await engine::WaitSeconds{kRepeat};
    }
    for (;;) {
        co_await engine::WaitSeconds{kRepeat};
        auto [p, e] = fencers();
        if (!p || !e) co_return;
        // One finished animation is enough, so the end does not wait for the longer of the two.
        if (p->IsGameFinishAnimationDone() || e->IsGameFinishAnimationDone()) break;
    }
    // The HUD fades out; the coach follows.
    engine::Ref<NewbieGuideController> self(this);
    if (engine::Transform* upper = transform().find("Upper_Panel"))
        if (auto* tween = upper->gameObject().getComponent<engine::TweenAlpha>()) tween->playForward();
    engine::Transform* controls = transform().find("Player_Control_Panel");
    auto* controlTween = controls ? controls->gameObject().getComponent<engine::TweenAlpha>() : nullptr;
    if (controlTween) {
        // Added before playForward so that the end of the fade cannot be missed. The upper panel's
        // fade is not waited for; only this one leads on to the coach.
        controlTween->addOnFinished([self] {
            if (NewbieGuideController* c = self.get()) c->PanelHideAlphaFinish();
        });
        controlTween->playForward();
    } else {
        engine::Log::error("NewbieGuideController: 'Player_Control_Panel' has no alpha tween");
        // Without a tween no finish event would come, so the next step is called directly and the
        // guide can still go on to the coach.
        PanelHideAlphaFinish();
    }
}

void NewbieGuideController::PanelHideAlphaFinish() {
    if (!view) return;
    engine::Ref<NewbieGuideController> self(this);
    // The rest waits for CoachShow's callback. The flag that GuideSceneController::awake() makes
    // sure is set is cleared only here, so leaving the scene earlier keeps it set. touchDetect is
    // installed last, so a tap starts to count after the panels are off and the flag is stored.
    view->CoachShow([self] {
        NewbieGuideController* c = self.get();
        if (!c) return;
        for (const char* name : {"Upper_Panel", "Player_Control_Panel"})
            if (engine::Transform* t = c->transform().find(name)) t->gameObject().setActive(false);
        PlayerPrefsManager::NewbieGuide_1(false);
        if (GuideSceneController* g = c->guidesceneController.get())
            g->SetEvent(&GuideSceneController::touchDetect);
    });
}
