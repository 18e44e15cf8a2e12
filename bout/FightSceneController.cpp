/*
 * Builds the fight scene when it wakes and hands the finished parts to each other. The start lines
 * and the UI root are looked up first, then both fencers are made, and only then are they linked
 * to one another, to the camera and to the referee, because those steps read the controllers and
 * objects that the creation steps stored. Input runs from a button press to a method of the player
 * controller, and the controller's own change events run back to the button sprites. Missing scene
 * objects are logged and skipped, whereas a missing fencer marks the scene as unplayable.
 */
#include "bout/FightSceneController.h"

#include "bout/BoutRecorder.h"
#include "bout/EnemyBoutFencer.h"
#include "bout/FightController.h"
#include "bout/Judgment.h"
#include "bout/PlayerBoutFencer.h"
#include "bout/ScoreShow.h"
#include "engine/animation/Model.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/resources/Resources.h"
#include "engine/ui/UIEventListener.h"
#include "fencing/AutoplayBot.h"
#include "fencing/Block_ReactiveState.h"
#include "fencing/CameraController.h"
#include "fencing/EnemyController.h"
#include "fencing/Evade_ReactiveState.h"
#include "fencing/PlayerController.h"
#include "framework/AudioManager.h"
#include "framework/FSM_Name.h"
#include "framework/GameManager.h"
#include "framework/LaunchOptions.h"
#include "framework/MVCName.h"
#include "framework/MVC_MainController.h"
#include "framework/ResourcesManager.h"

namespace {
// A scene that lacks the object and the absence of a current world both end in the same logged
// error and a null result, so callers must test it.
engine::Transform* FindPath(const std::string& path, const char* what) {
    engine::GameObject* o = engine::World::current() ? engine::World::current()->find(path) : nullptr;
    if (!o)
        engine::Log::error(std::string("FightSceneController: no ") + what + " '" + path + "' in the scene");
    return o ? &o->transform() : nullptr;
}
} // namespace

void FightSceneController::declareFields(engine::SceneFields& f) {
    f.add("UIRoot", uiRootPath_, std::string("UI Root"));
    f.add("playerBornPoint", playerBornPath_, std::string("PlayerBornPoint"));
    f.add("enemyBornPoint", enemyBornPath_, std::string("EnemyBornPoint"));
}

PlayerController* FightSceneController::Player() const {
    return playerController.get();
}
EnemyController* FightSceneController::Enemy() const {
    return enemyController_.get();
}

void FightSceneController::awake() {
    // A transform that is already set wins; the path is used only for one that is still null.
    if (!UIRoot) UIRoot = FindPath(uiRootPath_, "UI root");
    if (!playerBornPoint) playerBornPoint = FindPath(playerBornPath_, "player start line");
    if (!enemyBornPoint) enemyBornPoint = FindPath(enemyBornPath_, "opponent start line");
    // 1. A black background behind the piste.
    if (auto* camera = getComponent<engine::Camera>()) camera->clearColor = glm::vec4(0.f, 0.f, 0.f, 1.f);
    // 2. This camera is the game camera: the clock, the referee and the fight camera live here.
    if (GameManager* manager = GameManager::Instance()) manager->myCamera.reset(&gameObject());
    // The UI root must be resolved by now, since creating the player also wires the on-screen
    // buttons below that root and returns early without it.
    InitiatePlayer(playerBornPoint);
    InitiateEnemy(enemyBornPoint);
    SetRelationsBetweenPlayerAndEnemy();
    SetCameraController();
    InitiateJudgment();
    if (AudioManager* audio = AudioManager::Instance()) audio->SetBgm();
    // The bout's tally for the run report, and the bot when the program asked for one.
    auto* recorder = getComponent<BoutRecorder>();
    if (!recorder) recorder = gameObject().addComponent<BoutRecorder>();
    recorder->Watch(player.get(), enemy.get());
    if (LaunchOptions::autoplay.value_or(false)) {
        auto* bot = getComponent<AutoplayBot>();
        // The tuning values apply only to a bot added here; one already placed on the object keeps
        // its own.
        if (!bot) {
            bot = gameObject().addComponent<AutoplayBot>();
            // In a bout the bot reaches a little further and answers any attack now and then.
            bot->attackRange = 2.4f;
            bot->defendChance = 0.4f;
            bot->lungeSpeed = 0.f;
        }
        engine::Transform* panel = UIRoot ? UIRoot->find("Player_Control_Panel") : nullptr;
        bot->Bind(playerController.get(), enemyController_.get(), panel);
    }
}

// Both score displays begin at 0. The sprite handlers attach to the player controller, which awake
// has created by this time.
void FightSceneController::start() {
    ScoreShow::ScoreChange(0, ScoreShow::LoadScoreMaterial("PlayerScore"));
    ScoreShow::ScoreChange(0, ScoreShow::LoadScoreMaterial("EnemyScore"));
    RegisterPlayerSpriteChange();
}

engine::GameObject* FightSceneController::CreateFencer(const char* templateName,
                                                       std::optional<glm::vec3> position, float yaw) {
    auto tpl = ResourcesManager::LoadTemplate(templateName);
    engine::GameObject* object = tpl ? tpl->instantiate(nullptr) : nullptr;
    const std::string file = (engine::Resources::current().root() / engine::Resources::kTemplateFolder /
                              (std::string(templateName) + ".json"))
                                 .string();
    if (!object) {
        // Without both fencers the bout can never start.
        engine::Engine::instance().scenes().reportUnplayable("the fencer template " + file +
                                                             " is missing or broken; the bout cannot start");
        return nullptr;
    }
    // Every model below the object is checked, not just the first. A failed one is reported, but
    // the object is still placed and returned.
    for (engine::Model* model : object->getComponentsInChildren<engine::Model>())
        if (!model->loaded())
            engine::Engine::instance().scenes().reportUnplayable(
                "the fencer model of " + file +
                " cannot be loaded (see the error above); the bout cannot start");
    object->setName(templateName);
    if (position) object->transform().setPosition(*position);
    // This replaces the whole rotation, so any tilt stored in the template is dropped and only the
    // yaw remains.
    object->transform().setEulerAngles(glm::vec3(0.f, yaw, 0.f));
    return object;
}

namespace {
std::optional<glm::vec3> PositionOf(const engine::Transform* point) {
    if (!point) return std::nullopt;
    return point->position();
}
} // namespace

void FightSceneController::InitiatePlayer(engine::Transform* bornPoint) {
    // The yaw of 90 here and 270 for the enemy differ by 180 degrees, which turns the two fencers
    // in opposite directions.
    engine::GameObject* object = CreateFencer("Player", PositionOf(bornPoint), 90.f);
    player.reset(object);
    playerController.reset(object ? object->getComponent<PlayerController>() : nullptr);
    // A missing object was already reported by CreateFencer, so this message is kept for an object
    // that exists but lacks the component.
    if (object && !playerController)
        engine::Engine::instance().scenes().reportUnplayable(
            "the fencer template 'Player' has no PlayerController");
    // The wrapper is made even around a null controller, so playerFencer itself is never null
    // after this call.
    playerFencer = std::make_shared<PlayerBoutFencer>(playerController.get());
    RegisterButtonEvent(playerController.get());
}

void FightSceneController::InitiateEnemy(engine::Transform* bornPoint) {
    engine::GameObject* object = CreateFencer("Enemy", PositionOf(bornPoint), 270.f);
    enemy.reset(object);
    enemyController_.reset(object ? object->getComponent<EnemyController>() : nullptr);
    if (object && !enemyController_)
        engine::Engine::instance().scenes().reportUnplayable(
            "the fencer template 'Enemy' has no EnemyController");
    enemyFencer = std::make_shared<EnemyBoutFencer>(enemyController_.get());
}

void FightSceneController::SetRelationsBetweenPlayerAndEnemy() {
    PlayerController* p = playerController.get();
    EnemyController* e = enemyController_.get();
    if (!p || !e) return;
    // The handler keeps a Ref and tests it on each call instead of holding a raw pointer, because
    // the event belongs to the player and may be raised when the enemy is gone.
    engine::Ref<EnemyController> enemyRef(e);
    auto tellEnemy = [enemyRef] {
        if (EnemyController* target = enemyRef.get()) target->isPlayerAttack = true;
    };
    // Both reactive states raise their own attack event, and either one sets the same flag on the
    // enemy. A state the player does not have is skipped.
    if (auto* evade = p->GetState<Evade_ReactiveState>(FSM_Name::Evade_Reactive))
        evade->E_playerAttack.Add(tellEnemy);
    if (auto* block = p->GetState<Block_ReactiveState>(FSM_Name::Block_Reactive))
        block->E_playerAttack.Add(tellEnemy);
    p->enemyController.reset(e);
    // Without a start line the controller keeps the bornPoint it already had.
    if (playerBornPoint) p->bornPoint = playerBornPoint->position();
    e->playerController.reset(p);
    if (enemyBornPoint) e->bornPoint = enemyBornPoint->position();
}

void FightSceneController::SetCameraController() {
    auto* camera = getComponent<CameraController>();
    if (!camera) {
        engine::Log::error("FightSceneController: no CameraController on '" + gameObject().name() + "'");
        return;
    }
    // Pattern 0 is set up with the player's 'Bip001' node and pattern 1 with the root transform of
    // the enemy, so the fencers must exist before this runs.
    if (engine::GameObject* p = player.get()) {
        engine::Transform* bip = p->transform().find("Bip001");
        if (!bip) engine::Log::error("FightSceneController: the player has no 'Bip001'");
        camera->InitiatePattern_0_Data(bip);
    }
    if (engine::GameObject* e = enemy.get()) camera->SetCameraPattern(1, &e->transform());
}

void FightSceneController::InitiateJudgment() {
    auto* judgment = getComponent<Judgment>();
    if (!judgment) {
        engine::Log::error("FightSceneController: no Judgment on '" + gameObject().name() + "'");
        return;
    }
    // The referee is given the same shared wrappers that this class holds, not new ones, so
    // InitiatePlayer and InitiateEnemy must have filled them first.
    judgment->playerController = playerFencer;
    judgment->enemyController = enemyFencer;
}

void FightSceneController::RegisterButtonEvent(PlayerController* controller) {
    if (!controller || !UIRoot) return;
    engine::Ref<PlayerController> ref(controller);
    using Operation = void (PlayerController::*)(engine::GameObject*, bool);
    // Each row pairs a path below the UI root with the player method it drives. A new control
    // needs a row here, and its method must take the control object and the pressed state.
    const std::pair<const char*, Operation> controls[] = {
        {"Player_Control_Panel/Back_Button", &PlayerController::MoveBack},
        {"Player_Control_Panel/Foward_Button", &PlayerController::MoveFowrd},
        {"Player_Control_Panel/Attack_Button", &PlayerController::Attack},
        {"Player_Control_Panel/Block_Button", &PlayerController::Block},
        {"Player_Control_Panel/Skill_Button", &PlayerController::Skill},
    };
    for (const auto& [path, operation] : controls) {
        engine::Transform* t = UIRoot->find(path);
        if (!t) {
            engine::Log::error(std::string("FightSceneController: no control '") + path + "'");
            // One missing control does not stop the rest from being wired.
            continue;
        }
        engine::UIEventListener::get(t->gameObject())
            .onPress.push_back([ref, operation](engine::GameObject& control, bool pressed) {
                // Press and release both arrive here, told apart by the flag, so the operation
                // runs twice for one tap: first with true, then with false.
                if (PlayerController* p = ref.get()) (p->*operation)(&control, pressed);
            });
    }
}

void FightSceneController::RegisterPlayerSpriteChange() {
    PlayerController* p = playerController.get();
    if (!p) return;
    // Builds a handler with the button's index fixed inside it. The fight controller is looked up
    // at each change rather than now, so it need not be registered yet, and a change without one
    // does nothing.
    auto setSprite = [](int index) {
        return [index](bool pressed) {
            if (auto* fight = MVC_MainController::Instance().GetController<FightController>(MVCName::FightUI))
                fight->SetButtonSprite(index, pressed);
        };
    };
    // The indices must agree with those SetButtonSprite expects. They do not follow the order of
    // the button table above: skill is 3 and block is 4 here, while block comes before skill
    // there.
    p->E_MoveBackChange.Add(setSprite(0));
    p->E_MoveFowardChange.Add(setSprite(1));
    p->E_AttackChange.Add(setSprite(2));
    p->E_SkillChange.Add(setSprite(3));
    p->E_BlockChange.Add(setSprite(4));
}
