/*
 * Runs the guided bout as a chain of steps. A step prepares the screen and installs one detection
 * through SetEvent; fixedUpdate invokes it until its condition holds, and it then leads to the
 * next step, directly or through a routine. From the attack lesson on, the chain alternates with
 * NewbieGuideController: GuidePause stops time here, and the press handler there calls GuideStart,
 * plays the move and installs the next detection. awake() has to create the player before start()
 * links the controller, fencers and buttons.
 */
#include "tutorial/GuideSceneController.h"

#include "bout/FightSceneController.h"
#include "data/PlayerPrefsManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/UIRoot.h"
#include "fencing/CameraController.h"
#include "fencing/EnemyController.h"
#include "fencing/PlayerController.h"
#include "framework/FSM_Name.h"
#include "framework/GameData.h"
#include "framework/GameManager.h"
#include "framework/LaunchOptions.h"
#include "framework/MVCName.h"
#include "framework/MVC_MainController.h"
#include "framework/SceneManager.h"
#include "framework/SceneName.h"
#include "tutorial/GuideAutoplayBot.h"
#include "tutorial/NewbieGuideController.h"
#include "tutorial/NewbieGuideView.h"

#include <cmath>

namespace {
// Where the opponent waits, out of view, until it walks on.
constexpr glm::vec3 kEnemyWaitingPoint{5000.f, 0.f, 0.f};
constexpr float kBlockBackOffBelow = 3.f;
constexpr float kBlockBackOffTo = 2.6f;
constexpr float kSkillDistance = 4.5f;
// NewbieGuideController.cpp has its own copy of these numbers and uses them as array indexes, so
// both lists must keep the same values.
constexpr int kBack = 0, kFoward = 1, kAttack = 2, kBlock = 3, kSkill = 4;
} // namespace

std::string GuideSceneController::MoveBackHint() {
    return std::string(NewbieGuideView::Remind_Move) + "\nStep back (A or Left, pad Left)";
}
std::string GuideSceneController::MoveFowardHint() {
    return std::string(NewbieGuideView::Remind_Move) + "\nStep forward (D or Right, pad Right)";
}
std::string GuideSceneController::AttackHint() {
    return std::string(NewbieGuideView::Remind_Attack) + "\nAttack (J, pad A)";
}
std::string GuideSceneController::BlockHint() {
    return std::string(NewbieGuideView::Remind_Block) + "\nBlock (L, pad B)";
}
std::string GuideSceneController::SkillHint() {
    return std::string(NewbieGuideView::Remind_Skill) + "\nSkill (K, pad X)";
}

void GuideSceneController::declareFields(engine::SceneFields& f) {
    f.add("PlayerBornPoint", playerBornPath_, std::string("PlayerBornPoint"));
    f.add("EnemyBornPoint", enemyBornPath_, std::string("EnemyBornPoint"));
    f.add("MarkBackPoint", markBackPath_, std::string("MarkBackPoint"));
    f.add("MarkFowardPoint", markFowardPath_, std::string("MarkFowardPoint"));
    f.add("distance", distance, 3.f);
}

engine::Transform* GuideSceneController::FindPoint(const std::string& path, const char* what) const {
    engine::World* world = engine::World::current();
    engine::GameObject* o = world ? world->find(path) : nullptr;
    if (!o)
        engine::Log::error(std::string("GuideSceneController: no ") + what + " '" + path + "' in the scene");
    return o ? &o->transform() : nullptr;
}

void GuideSceneController::awake() {
    PlayerBornPoint = FindPoint(playerBornPath_, "player start point");
    EnemyBornPoint = FindPoint(enemyBornPath_, "opponent start point");
    MarkBackPoint = FindPoint(markBackPath_, "line to step back over");
    MarkFowardPoint = FindPoint(markFowardPath_, "line to step forward over");
    // The guide is played by its own rules (the fencers count into the guide's model and
    // the opponent waits for the script) even when it is played again after it was finished.
    if (!PlayerPrefsManager::NewbieGuide_1()) {
        engine::Log::info("GuideScene: the guided first bout starts again");
        PlayerPrefsManager::NewbieGuide_1(true);
    }
    if (GameManager* manager = GameManager::Instance()) manager->myCamera.reset(&gameObject());
    engine::GameObject* p = FightSceneController::CreateFencer(
        "Player", PlayerBornPoint ? PlayerBornPoint->position() : glm::vec3(0.f), 90.f);
    player.reset(p);
    playerController.reset(p ? p->getComponent<PlayerController>() : nullptr);
    if (p && !playerController)
        engine::Log::error("GuideSceneController: template 'Player' has no PlayerController");
}

// The order matters. The controller's start() obtains the pause panel that RegisterButtonEvent
// ties to the pause button, and SetRelations needs both fencers, so it follows the creation of the
// opponent. Without a controller or a player the method returns early, with lesson still 0 and no
// detection installed.
void GuideSceneController::start() {
    auto& registry = MVC_MainController::Instance();
    controller.reset(registry.GetController<NewbieGuideController>(MVCName::NewbieGuide));
    NewbieGuideController* c = controller.get();
    if (!c) {
        engine::Log::error("GuideSceneController: no 'NewbieGuide' controller; the guide cannot run");
        return;
    }
    // The controller's first-frame step first: the view's objects and the pause panel.
    c->start();
    cameraControl.reset(getComponent<CameraController>());
    PlayerController* pc = playerController.get();
    if (!pc) return;
    playerTransform = &pc->transform();
    pc->setEnabled(true);
    if (engine::World* world = engine::World::current())
        if (auto* root = world->findObjectOfType<engine::UIRoot>()) UIRootTrans = &root->transform();
    if (!UIRootTrans) engine::Log::error("GuideSceneController: no UI root in the scene");
    if (CameraController* cam = cameraControl.get()) {
        cam->InitiatePattern_0_Data(playerTransform);
        cam->SetCameraPattern(0, nullptr);
    } else {
        engine::Log::error("GuideSceneController: no CameraController on '" + gameObject().name() + "'");
    }
    c->RegisterButtonEvent(UIRootTrans, pc);
    BackGuide();
    engine::GameObject* e = FightSceneController::CreateFencer("Enemy", kEnemyWaitingPoint, 270.f);
    enemy.reset(e);
    enemeyController.reset(e ? e->getComponent<EnemyController>() : nullptr);
    if (EnemyController* ec = enemeyController.get()) {
        ec->playerController.reset(pc);
        // The opponent stays disabled at the waiting point until EnemyEnabled places it, so it
        // takes no part in the two movement lessons.
        ec->setEnabled(false);
        ec->ChangeEnemyCloth(2);
    } else {
        engine::Log::error("GuideSceneController: template 'Enemy' has no EnemyController");
    }
    SetRelations();
    SetPlayerControllerReference();
    // An unset autoplay option counts as false. The component check keeps a bot already on this
    // object from being doubled.
    if (LaunchOptions::autoplay.value_or(false) && !getComponent<GuideAutoplayBot>())
        gameObject().addComponent<GuideAutoplayBot>();
}

void GuideSceneController::SetRelations() {
    PlayerController* p = playerController.get();
    EnemyController* e = enemeyController.get();
    if (!p || !e) return;
    p->enemyController.reset(e);
    if (PlayerBornPoint) p->bornPoint = PlayerBornPoint->position();
    p->SetBlockReactiveAndBlockStateDelay();
    e->playerController.reset(p);
    if (EnemyBornPoint) e->bornPoint = EnemyBornPoint->position();
    e->SetBlockReactiveAndBlockStateDelay();
}

// Lets the pause panel switch the player's presses off and on, and the player's events drive the
// button sprites. Each call adds handlers to those events, so it should run once per player.
void GuideSceneController::SetPlayerControllerReference() {
    NewbieGuideController* c = controller.get();
    PlayerController* p = playerController.get();
    if (!c || !p) return;
    c->player.reset(p);
    p->canPressButton = true;
    c->RegisterPlayerEvent(p);
}

// Detections call SetEvent themselves, so CurEvent is cleared and often refilled while this Invoke
// is still running.
void GuideSceneController::fixedUpdate() {
    if (CurEvent) CurEvent.Invoke();
}

void GuideSceneController::update() {
    // A tap is a frame event; physics steps do not run in every frame.
    if (!waitingForTap_) return;
    const engine::Input& input = engine::Input::current();
    bool down = input.getMouseButtonDown(0) || input.getKeyDown(engine::Key::Return) ||
                input.getKeyDown(engine::Key::Space) || input.getKeyDown(engine::Key::J);
    for (const engine::Touch& t : input.touches())
        down = down || t.phase == engine::TouchPhase::Began;
    // The tap is only latched here. touchDetect reads it in the next physics step, so a press in a
    // frame without a step is not lost.
    if (down) tapped_ = true;
}

void GuideSceneController::onDestroy() {
    // Leaving while a lesson waits must not leave the next scene frozen.
    if (isGuidePaused) engine::Time::setTimeScale(1.f);
}

// The tap state is reset along with the detection, so a press made before touchDetect was
// installed does not count, and update() stops collecting taps once another detection, or none, is
// set.
void GuideSceneController::SetEvent(void (GuideSceneController::*detection)()) {
    CurEvent.Clear();
    waitingForTap_ = detection == &GuideSceneController::touchDetect;
    tapped_ = false;
    if (detection) CurEvent.Add([this, detection] { (this->*detection)(); });
}

void GuideSceneController::ActivateControl(const std::string& name) {
    engine::Transform* t = UIRootTrans ? UIRootTrans->find("Player_Control_Panel/" + name) : nullptr;
    if (!t) {
        engine::Log::error("GuideSceneController: no control 'Player_Control_Panel/" + name + "'");
        return;
    }
    t->gameObject().setActive(true);
}

// Only x counts, in either order: fencers at 1.5 and 4.5 are 3 apart. With a fencer missing the
// result is 0, so a check that waits for a gap to open does not pass.
float GuideSceneController::Distance() const {
    const PlayerController* p = playerController.get();
    const EnemyController* e = enemeyController.get();
    if (!p || !e) return 0.f;
    return std::fabs(e->transform().position().x - p->transform().position().x);
}

// Both arguments must describe the same state, as nothing here compares them. Detections read
// curEnumState, so it has to change together with the named state.
void GuideSceneController::EnemyEnter(const char* state, CharactorState coarse) {
    EnemyController* e = enemeyController.get();
    if (!e) return;
    e->curEnumState = coarse;
    e->ChangeState(state);
}

// isGuidePaused does two jobs beyond the stop itself: LessonWaiting needs it before a press
// counts, and ContinueMethod leaves time stopped while it is set.
void GuideSceneController::GuidePause() {
    if (NewbieGuideController* c = controller.get())
        if (c->view) c->view->BlackBoardColorTween(true, 0.6f);
    engine::Time::setTimeScale(0.f);
    isGuidePaused = true;
}

// The flag is cleared even if the pause panel keeps time at 0; closing the panel then finds it
// false and sets the scale back to 1.
void GuideSceneController::GuideStart() {
    if (NewbieGuideController* c = controller.get())
        if (c->view) c->view->BlackBoardColorTween(false, 1.f);
    // The pause panel keeps time stopped until it is closed.
    NewbieGuideController* c = controller.get();
    if (!c || !c->isPanelPaused) engine::Time::setTimeScale(1.f);
    isGuidePaused = false;
}

static NewbieGuideView* GuideView(const engine::Ref<NewbieGuideController>& controller) {
    NewbieGuideController* c = controller.get();
    return c ? c->view : nullptr;
}

// Like ForwardGuide, this lesson leaves time running: the player walks freely and the detection
// only watches the position.
void GuideSceneController::BackGuide() {
    lesson = 1;
    if (NewbieGuideView* v = GuideView(controller)) {
        v->ReminderShow(true, MoveBackHint());
        v->SetButtonMark(kBack, true);
    }
    SetEvent(&GuideSceneController::MoveBackDetect);
    ActivateControl("Back_Button");
}

void GuideSceneController::MoveBackDetect() {
    if (playerTransform && MarkBackPoint && playerTransform->position().x < MarkBackPoint->position().x)
        ForwardGuide();
}

void GuideSceneController::ForwardGuide() {
    lesson = 2;
    if (NewbieGuideView* v = GuideView(controller)) {
        v->ReminderShow(true, MoveFowardHint());
        v->SetButtonMark(kBack, false);
        v->SetButtonMark(kFoward, true);
    }
    SetEvent(&GuideSceneController::MoveFowardDetect);
    ActivateControl("Foward_Button");
}

void GuideSceneController::MoveFowardDetect() {
    if (!playerTransform || !MarkFowardPoint) return;
    glm::vec3 at = playerTransform->position();
    if (at.x <= MarkFowardPoint->position().x) return;
    // A step can carry the player past the line, so x is set back onto it: with the line at 2, a
    // player at 2.07 ends at 2. The attack lesson then starts from a known place.
    at.x = MarkFowardPoint->position().x;
    playerTransform->setPosition(at);
    SetEvent(nullptr);
    startRoutine(AttackGuide_1());
}

// Holds the player in Idle with presses off for one second while the opponent appears. Presses are
// allowed again only after GuidePause has stopped time, when the attack is about to be offered.
engine::Routine GuideSceneController::AttackGuide_1() {
    lesson = 3;
    SetEvent(nullptr);
    if (PlayerController* p = playerController.get()) {
        p->canPressButton = false;
        p->ResetDir();
        p->curEnumState = CharactorState::Idle;
        p->ChangeState(FSM_Name::Idle);
    }
    EnemyEnabled();
    co_await engine::WaitSeconds{1.f};
    if (NewbieGuideView* v = GuideView(controller)) v->ReminderShow(true, AttackHint());
    ActivateControl("Attack_Button");
    GuidePause();
    if (PlayerController* p = playerController.get()) p->canPressButton = true;
    if (NewbieGuideController* c = controller.get()) c->AttackShow(true);
}

void GuideSceneController::EnemyEnabled() {
    EnemyController* e = enemeyController.get();
    if (!e) return;
    EnemyEnter(FSM_Name::Idle, CharactorState::Idle);
    if (EnemyBornPoint) e->transform().setPosition(EnemyBornPoint->position());
    e->setEnabled(true);
    if (CameraController* cam = cameraControl.get()) cam->SetCameraPattern(1, &e->transform());
}

// Enters the attack directly instead of through PlayerController::Attack, because the lesson's
// handler has replaced that one on the button. Callers run GuideStart first so that the attack
// plays in running time.
void GuideSceneController::PlayerAttackSmall() {
    PlayerController* p = playerController.get();
    if (!p) return;
    p->setEnabled(true);
    p->curEnumState = CharactorState::Attack;
    p->ChangeState(FSM_Name::AttackSmall);
}

void GuideSceneController::EnemyMoveFowardDetect() {
    if (Distance() > distance) return;
    // Removed before the routine starts; otherwise each physics step during its 0.1 s wait would
    // start another one.
    SetEvent(nullptr);
    startRoutine(DelayBlockGuide());
}

engine::Routine GuideSceneController::DelayBlockGuide() {
    co_await engine::WaitSeconds{0.1f};
    BlockGuide();
}

// The opponent attacks only after Block is pressed (see PlayerBlock), so the block cannot come too
// late, however long the player reads the hint.
void GuideSceneController::BlockGuide() {
    lesson = 4;
    GuidePause();
    if (NewbieGuideController* c = controller.get())
        c->LiftControl(kAttack, kBlock, &NewbieGuideController::BlockGuide);
    if (NewbieGuideView* v = GuideView(controller)) v->ReminderShow(true, BlockHint());
    ActivateControl("Block_Button");
}

void GuideSceneController::BlockFinishiDetect() {
    const PlayerController* p = playerController.get();
    if (!p || p->curEnumState != CharactorState::Idle) return;
    if (Distance() < kBlockBackOffBelow) EnemyEnter(FSM_Name::MoveBack, CharactorState::MoveBack);
    SetEvent(&GuideSceneController::BlockDistanceDetect);
}

void GuideSceneController::BlockDistanceDetect() {
    if (Distance() < kBlockBackOffTo) return;
    // The routine opens with a wait, so clearing the detection below does not undo anything it
    // sets up.
    startRoutine(delayAttackSmall());
    EnemyEnter(FSM_Name::Idle, CharactorState::Idle);
    SetEvent(nullptr);
}

// The counter-attack reuses the attack control, but with BlockToAttackSmallGuide as its handler,
// so this press leads on to the skill and not back to the block.
engine::Routine GuideSceneController::delayAttackSmall() {
    co_await engine::WaitSeconds{0.5f};
    lesson = 5;
    if (NewbieGuideView* v = GuideView(controller)) v->ReminderShow(true, AttackHint());
    GuidePause();
    if (NewbieGuideController* c = controller.get()) {
        c->LiftControl(kBlock, kAttack, &NewbieGuideController::BlockToAttackSmallGuide);
        c->ResetAttackState();
    }
    SetEvent(nullptr);
}

// MoveBack is entered again only if the opponent has left that state. A retreat under way is
// therefore not restarted at each step, while one that ended at a gap of 3.8 is resumed until the
// gap reaches 4.5.
void GuideSceneController::DetectBlockMoveBackFinish() {
    if (Distance() >= kSkillDistance) {
        EnemyEnter(FSM_Name::Idle, CharactorState::Idle);
        SetEvent(nullptr);
        AttackBigNew();
        return;
    }
    const EnemyController* e = enemeyController.get();
    if (e && e->curEnumState != CharactorState::MoveBack)
        EnemyEnter(FSM_Name::MoveBack, CharactorState::MoveBack);
}

void GuideSceneController::AttackBigNew() {
    lesson = 6;
    if (NewbieGuideView* v = GuideView(controller)) v->ReminderShow(true, SkillHint());
    ActivateControl("Skill_Button");
    GuidePause();
    // The skill control's handler was put on it during the counter-attack.
    if (NewbieGuideController* c = controller.get()) c->LiftControl(kAttack, kSkill, nullptr);
}

// Called by the skill control's press handler. Time is released before the skill state is entered,
// and the hint is hidden because no later lesson replaces it.
void GuideSceneController::StartAttackBig() {
    lesson = 7;
    GuideStart();
    if (PlayerController* p = playerController.get()) {
        p->setEnabled(true);
        p->curEnumState = CharactorState::Skill;
        p->ChangeState(FSM_Name::AttackBig);
    }
    if (NewbieGuideView* v = GuideView(controller)) v->ReminderShow(false, std::string());
}

void GuideSceneController::touchDetect() {
    if (!tapped_) return;
    // Also clears the latched tap, so one tap asks for one scene load. The game mode is set before
    // the load so that it is in place when the bout scene starts.
    SetEvent(nullptr);
    GameData::gameMode = GameMode::Regular;
    SceneManager::Instance().LoadScene(SceneName::FightingScene);
}
