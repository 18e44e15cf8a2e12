/*
 * Sets up and runs a repeating duel between two fencers made from templates. awake() creates and
 * links them, leaves them disabled, and connects statistics, camera, buttons and the optional bot.
 * start() waits for the camera entrance if there is a camera, after which ReadyRoutine() pauses
 * and GameStart() releases both fencers. From then on update() watches their canReset flags and
 * starts ResetRoutine(), which ends in GameStart() again. awake() relies on configure() having
 * filled the skill sets it checks and applies.
 */
#include "fencing/DuelSceneController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/resources/Resources.h"
#include "engine/ui/UIEventListener.h"
#include "fencing/AutoplayBot.h"
#include "fencing/Block_ReactiveState.h"
#include "fencing/CameraController.h"
#include "fencing/DuelModel.h"
#include "fencing/DuelStats.h"
#include "fencing/EnemyController.h"
#include "fencing/Evade_ReactiveState.h"
#include "fencing/PlayerController.h"
#include "fencing/ScoreDetector.h"
#include "framework/FSM_Name.h"
#include "framework/GameData.h"
#include "framework/LaunchOptions.h"

PlayerController* DuelSceneController::Player() const {
    return player_.get();
}
EnemyController* DuelSceneController::Enemy() const {
    return enemy_.get();
}

void DuelSceneController::declareFields(engine::SceneFields& f) {
    f.add("playerBornPoint", playerBornPoint_, std::string("PlayerBornPoint"));
    f.add("enemyBornPoint", enemyBornPoint_, std::string("EnemyBornPoint"));
    f.add("autoplay", autoplay_, true);
    // Only declared here; configure() reads the raw JSON and checks its shape itself.
    f.declare("playerSkillSets", engine::SceneFields::Kind::Json); // [[attack, skill, block], ...]
}

void DuelSceneController::configure(const engine::SceneData& data) {
    if (LaunchOptions::autoplay) autoplay_ = *LaunchOptions::autoplay;
    if (!data.has("playerSkillSets")) return;
    const nlohmann::json& sets = data.json()["playerSkillSets"];
    // Cleared before the type check, so a value that is not a list leaves no sets and
    // UseSkillSet() then does nothing.
    skillSets_.clear();
    if (!sets.is_array()) {
        engine::Log::error(
            "DuelScene: \"playerSkillSets\" must be a list of [attack, skill, block] state names");
        return;
    }
    for (std::size_t i = 0; i < sets.size(); ++i) {
        const nlohmann::json& set = sets[i];
        SkillSet names;
        bool ok = set.is_array() && set.size() == 3;
        // Stops at the first bad name; a set is stored only when all three names are non-empty
        // strings, so a partly filled one is not kept.
        for (std::size_t k = 0; ok && k < 3; ++k) {
            ok = set[k].is_string() && !set[k].get<std::string>().empty();
            if (ok) names[k] = set[k].get<std::string>();
        }
        if (!ok) {
            engine::Log::error("DuelScene: \"playerSkillSets\" entry " + std::to_string(i) +
                               " must be three state names; it is ignored");
            continue;
        }
        skillSets_.push_back(names);
    }
}

void DuelSceneController::UseSkillSet(std::size_t index) {
    PlayerController* player = player_.get();
    if (!player || skillSets_.empty()) return;
    // Wraps, so callers may pass the current index plus one: with two sets, index 2 selects set 0.
    // The empty check above must come first, since the remainder by zero is undefined.
    index %= skillSets_.size();
    player->sceneSkills = skillSets_[index];
    skillSetIndex_ = static_cast<int>(index);
}

namespace {
engine::GameObject* MakeFencer(const std::string& templateName, const std::string& name,
                               const glm::vec3& position, const glm::vec3& euler) {
    auto tpl = engine::Resources::current().loadTemplate(templateName);
    if (!tpl) {
        engine::Log::error("DuelScene: template '" + templateName + "' not found");
        return nullptr;
    }
    engine::GameObject* obj = tpl->instantiate(nullptr);
    if (!obj) return nullptr;
    obj->setName(name);
    obj->transform().setPosition(position);
    obj->transform().setEulerAngles(euler);
    return obj;
}
} // namespace

void DuelSceneController::awake() {
    DuelStats::Reset();
    model_ = std::make_shared<DuelModel>();
    engine::World& world = gameObject().world();
    engine::GameObject* pb = world.find(playerBornPoint_);
    engine::GameObject* eb = world.find(enemyBornPoint_);
    // Each side falls back by itself: if only one born point is missing, the other fencer still
    // stands on its own mark.
    const glm::vec3 playerMark = pb ? pb->transform().position() : glm::vec3(-2.f, 0.f, 0.f);
    const glm::vec3 enemyMark = eb ? eb->transform().position() : glm::vec3(2.f, 0.f, 0.f);
    if (!pb || !eb) engine::Log::warning("DuelScene: born points missing; using the default marks");

    engine::GameObject* p = MakeFencer("Player", "Player", playerMark, glm::vec3(0.f, 90.f, 0.f));
    engine::GameObject* e = MakeFencer("Enemy", "Enemy", enemyMark, glm::vec3(0.f, 270.f, 0.f));
    PlayerController* player = p ? p->getComponent<PlayerController>() : nullptr;
    EnemyController* enemy = e ? e->getComponent<EnemyController>() : nullptr;
    // On this early return player_ and enemy_ are still empty, so GameStart(), update() and
    // BindControls() stop at their own null checks.
    if (!player || !enemy) {
        engine::Log::error("DuelScene: the templates must carry a PlayerController and an EnemyController");
        return;
    }
    player_.reset(player);
    enemy_.reset(enemy);
    for (FencerController* f :
         {static_cast<FencerController*>(player), static_cast<FencerController*>(enemy)}) {
        f->useTutorialFlags = false;
        // Both fencers share one model, so BoutOver() sees the touches of either side.
        f->fightModel = model_;
        f->SetReferee(this);
        f->setEnabled(false); // released by GameStart
    }
    // Links, as the fight scene makes them.
    auto tellEnemy = [this] {
        // Looks the enemy up when the event fires instead of keeping the pointer from awake(), so
        // an enemy that is gone by then is skipped.
        if (EnemyController* en = enemy_.get()) en->isPlayerAttack = true;
    };
    if (auto* s = player->GetState<Evade_ReactiveState>(FSM_Name::Evade_Reactive))
        s->E_playerAttack.Add(tellEnemy);
    if (auto* s = player->GetBlock_ReactiveState()) s->E_playerAttack.Add(tellEnemy);
    player->enemyController.reset(enemy);
    player->bornPoint = playerMark;
    enemy->playerController.reset(player);
    enemy->bornPoint = enemyMark;
    player->SetBlockReactiveAndBlockStateDelay();
    enemy->SetBlockReactiveAndBlockStateDelay();

    // The scene's skill sets may only name states the fencer has.
    std::erase_if(skillSets_, [player](const SkillSet& set) {
        // One unknown name drops the whole set, and later sets move up: if the second of three is
        // dropped, the third becomes index 1.
        for (const std::string& name : set)
            if (!player->GetState(name)) {
                engine::Log::error("DuelScene: \"playerSkillSets\" names the unknown state '" + name +
                                   "'; that set is ignored");
                return true;
            }
        return false;
    });
    // Has to follow the filter above, or the player could be given a set that is about to be
    // removed.
    UseSkillSet(0);

    // Statistics from every blade decision.
    auto count = [](bool playerBlade) {
        // Each handler remembers whose blade it listens to, but only touches are split by side;
        // parries, ripostes and evasions are summed over both fencers.
        return [playerBlade](DetectOutcome o) {
            DuelStats::Counts& c = DuelStats::Current();
            switch (o) {
            case DetectOutcome::Touch:
                (playerBlade ? c.player_touches : c.enemy_touches)++;
                break;
            // Raises both counters: three plain parries and two with a riposte give parries 5 and
            // ripostes 2.
            case DetectOutcome::ParryRiposte:
                c.ripostes++;
                c.parries++;
                break;
            case DetectOutcome::Parry:
                c.parries++;
                break;
            case DetectOutcome::Evaded:
                c.evasions++;
                break;
            case DetectOutcome::None:
                break;
            }
        };
    };
    for (ScoreDetector* d : p->getComponentsInChildren<ScoreDetector>(true))
        d->E_Decision.Add(count(true));
    for (ScoreDetector* d : e->getComponentsInChildren<ScoreDetector>(true))
        d->E_Decision.Add(count(false));

    if (auto* cam = getComponent<CameraController>()) {
        // Tries the transform lookup first, then a search through the descendants, and at last
        // settles for the fencer's root, so the camera pattern always gets a target.
        engine::Transform* bip = p->transform().find("Bip001");
        if (!bip)
            if (engine::GameObject* g = p->findDescendant("Bip001")) bip = &g->transform();
        cam->InitiatePattern_0_Data(bip ? bip : &p->transform());
        cam->SetCameraPattern(1, &e->transform());
    }
    BindControls();
    if (autoplay_) {
        // Reuses a bot already on this object, so that two of them do not press the same controls.
        // The buttons are bound whether or not the bot plays.
        auto* bot = gameObject().getComponent<AutoplayBot>();
        if (!bot) bot = gameObject().addComponent<AutoplayBot>();
        bot->Bind(player, enemy, nullptr);
    }
}

// Connects the on-screen buttons to the same press and release operations of the player. A missing
// panel leaves all of them unbound, while a missing button is skipped without affecting the
// others.
void DuelSceneController::BindControls() {
    engine::GameObject* panel = gameObject().world().find("Player_Control_Panel");
    PlayerController* player = player_.get();
    if (!panel || !player) return;
    struct Binding {
        const char* name;
        void (PlayerController::*op)(engine::GameObject*, bool);
    };
    const Binding bindings[] = {{"Back_Button", &PlayerController::MoveBack},
                                {"Foward_Button", &PlayerController::MoveFowrd},
                                {"Attack_Button", &PlayerController::Attack},
                                {"Block_Button", &PlayerController::Block},
                                {"Skill_Button", &PlayerController::Skill}};
    for (const Binding& b : bindings) {
        engine::Transform* t = panel->transform().find(b.name);
        if (!t) continue;
        // The handler holds a reference, not a raw pointer, so a press that comes after the player
        // is gone does nothing.
        engine::Ref<PlayerController> ref(player);
        auto op = b.op;
        engine::UIEventListener::get(t->gameObject())
            .onPress.push_back([ref, op](engine::GameObject& go, bool pressed) {
                if (PlayerController* pc = ref.get()) (pc->*op)(&go, pressed);
            });
    }
}

void DuelSceneController::start() {
    auto* cam = getComponent<CameraController>();
    if (cam) {
        // Subscribed before the animation starts, so that the finish event cannot be missed even
        // if it fires at once.
        cam->E_EntranceFinish.Add([this] { startRoutine(ReadyRoutine()); });
        cam->StartCameraEntranceAnimation();
    } else {
        startRoutine(ReadyRoutine());
    }
}

// Releases the fencers after the entrance and again after each reset. Enabling is needed only the
// first time, because ResetRoutine() does not disable them; canPressButton is needed every time,
// because it locks the buttons.
void DuelSceneController::GameStart() {
    PlayerController* player = player_.get();
    EnemyController* enemy = enemy_.get();
    if (!player || !enemy) return;
    player->setEnabled(true);
    enemy->setEnabled(true);
    player->canPressButton = true;
}

engine::Routine DuelSceneController::ReadyRoutine() {
    co_await engine::WaitSeconds{kReadyDelay};
    GameStart();
}

void DuelSceneController::update() {
    PlayerController* player = player_.get();
    EnemyController* enemy = enemy_.get();
    // canReset stays true throughout the reset delay, so without resetting_ every frame would
    // start another ResetRoutine().
    if (!player || !enemy || resetting_) return;
    if (player->canReset || enemy->canReset) {
        resetting_ = true;
        startRoutine(ResetRoutine());
    }
}

engine::Routine DuelSceneController::ResetRoutine() {
    co_await engine::WaitSeconds{kResetDelay};
    // Fetched again after the wait, because either fencer may have gone in the meantime.
    PlayerController* player = player_.get();
    EnemyController* enemy = enemy_.get();
    if (!player || !enemy) co_return;
    // Both flags must be down before resetting_ is cleared below, or update() would start a second
    // reset for the same touch.
    player->canReset = false;
    enemy->canReset = false;
    player->ResetCharactor();
    enemy->ResetCharactor();
    // Keeps the buttons locked through the ready pause, until GameStart() unlocks them.
    player->canPressButton = false;
    // Scores go back to zero only when one side has three touches, so 2:2 plays on and 3:2 opens a
    // new bout. The player then moves to the next skill set, and after the last one returns to the
    // first.
    if (model_->BoutOver()) {
        model_->NewBout();
        if (!skillSets_.empty()) UseSkillSet(static_cast<std::size_t>(skillSetIndex_ + 1));
    }
    if (auto* cam = getComponent<CameraController>()) cam->ResetCameraPosition();
    resetting_ = false;
    co_await engine::WaitSeconds{kReadyDelay};
    GameStart();
}
