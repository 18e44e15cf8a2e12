/*
 * Runs a round of the bubble game from scene start to result. start gathers the scene's objects,
 * creates the fencer and the pool and reads the difficulty's values, while a routine shows the
 * countdown that leads to GameStartMethod. From then on update launches bubbles, which report back
 * through GetScore and FaultTimes. The round ends in GameWin, through the last miss or the
 * player's early finish, and a second routine shows the result once the end clip is over.
 * isGameStart and isGameFinish gate nearly all of this.
 */
#include "minigames/HitBubblesManager.h"

#include "bout/GameStart.h"
#include "data/CSVManager.h"
#include "data/PlayerPrefsManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/ParticleSystem.h"
#include "fencing/CameraController.h"
#include "framework/AudioManager.h"
#include "framework/AudioName.h"
#include "framework/GameData.h"
#include "framework/LaunchOptions.h"
#include "framework/PoolManager.h"
#include "framework/ResourcesManager.h"
#include "framework/SceneName.h"
#include "minigames/BubbleAutoplayBot.h"
#include "minigames/BubbleObjectPool.h"
#include "minigames/HitBubblePlayerController.h"
#include "minigames/HitBubblesUIController.h"
#include "minigames/MiniGameReport.h"
#include "platform/Platform.h"

#include <string>

namespace {
constexpr float kStartDelay = 0.5f;
constexpr float kEndCheckInterval = 0.1f;
// Mode 1 reads row 2 for the launch interval and row 5 for the gold. The mode must stay within 0
// to 2: a 3 would take the first gold row as interval and row 7, the bubbles' speed, as gold.
constexpr int kDeltaTimeKey = 1; // + the difficulty
constexpr int kGoldKey = 4;      // + the difficulty

// A missing row is logged and replaced by the fallback, so an incomplete table does not stop the
// game.
float TableValue(int key, float fallback) {
    const CSV_BubbleGame* row = CSVManager::Instance().CSV_BubbleGameDic.Find(key);
    if (!row) {
        engine::Log::error("HitBubblesManager: CSV_BubbleGame has no row " + std::to_string(key));
        return fallback;
    }
    return row->Parameter1;
}

// Prefers a controller on an object tagged "MainCamera" and otherwise takes any in the world. The
// result may be null, in which case the camera is simply not set up.
CameraController* MainCameraController() {
    engine::World* world = engine::World::current();
    if (!world) return nullptr;
    for (engine::GameObject* g : world->findWithTag("MainCamera"))
        if (auto* c = g->getComponent<CameraController>()) return c;
    return world->findObjectOfType<CameraController>();
}
} // namespace

void HitBubblesManager::declareFields(engine::SceneFields& f) {
    f.add("bubbleParent", bubbleParentName_, std::string("BubbleParent"));
    f.add("others", othersName_, std::string("Others"));
    f.add("popEffect", popEffectName_, std::string());
}

// The order matters: InitiateData finds the UI, the camera and the spawn points that the fencer
// needs, and the pool is given the fencer. InitiateGame may come early because its routine first
// waits half a second, by which time the rest is ready.
void HitBubblesManager::start() {
    InitiateData();
    InitiateGame();
    GeneratePlayerAndSetCamera();
    SetBubblePool();
    SetCSVData();
    if (AudioManager* audio = AudioManager::Instance()) audio->SetBgm(AudioName::BGM_MiniGame);
}

// Anything not found is logged and left null or at its default position, and the set-up continues,
// so later methods test these references before use.
void HitBubblesManager::InitiateData() {
    UIController_.reset(getComponent<HitBubblesUIController>());
    if (!UIController_) engine::Log::error("HitBubblesManager: no HitBubblesUIController beside it");
    engine::World* world = engine::World::current();
    if (world) {
        if (engine::GameObject* g = world->find(bubbleParentName_)) bubbleParent = &g->transform();
        if (engine::GameObject* g = world->find(othersName_)) others = &g->transform();
    }
    if (!bubbleParent) engine::Log::error("HitBubblesManager: no bubble parent '" + bubbleParentName_ + "'");
    if (!others) {
        engine::Log::error("HitBubblesManager: no object '" + othersName_ + "' with the tubes");
    } else {
        if (engine::Transform* p = others->find("PlayerBornPoint"))
            playerBornPoint = p->position();
        else
            engine::Log::error("HitBubblesManager: no 'PlayerBornPoint' under '" + othersName_ + "'");
        // Tube_1 to Tube_3 fill entries 0 to 2. Positions are copied once, so moving a tube
        // afterwards does not move its launch point.
        for (int i = 0; i < 3; ++i) {
            const std::string name = "Tube_" + std::to_string(i + 1);
            if (engine::Transform* t = others->find(name))
                bornPosition[static_cast<std::size_t>(i)] = t->position();
            else
                engine::Log::error("HitBubblesManager: no '" + name + "' under '" + othersName_ + "'");
        }
    }
    cameraController.reset(MainCameraController());
    if (!popEffectName_.empty() && world) {
        engine::GameObject* g = world->find(popEffectName_);
        popEffect_.reset(g ? g->getComponent<engine::ParticleSystem>() : nullptr);
        if (!popEffect_)
            engine::Log::warning("HitBubblesManager: no particle effect at '" + popEffectName_ + "'");
    }
    if (HitBubblesUIController* ui = UIController_.get()) {
        // The handler is kept by the UI controller, so it holds a checked reference instead of a
        // bare `this` and does nothing if the manager has gone.
        engine::Ref<HitBubblesManager> self(this);
        ui->E_GameFinishEarlier.Add([self] {
            if (HitBubblesManager* m = self.get()) m->FinishEarlier();
        });
    }
}

void HitBubblesManager::InitiateGame() {
    startRoutine(InitiateGameStartIndex());
}

engine::Routine HitBubblesManager::InitiateGameStartIndex() {
    co_await engine::WaitSeconds{kStartDelay};
    GameStart* countdown = GameStart::GenerateGameStart(&transform());
    if (!countdown) {
        // Without the start sprite the game starts at once rather than never.
        GameStartMethod();
        co_return;
    }
    engine::Ref<HitBubblesManager> self(this);
    countdown->E_GameStart.Add([self] {
        if (HitBubblesManager* m = self.get()) m->GameStartMethod();
    });
    // The countdown is started only after the handler has been added; the other way round, its
    // start notification could be missed and the round would never begin.
    countdown->_GameStart();
    if (AudioManager* audio = AudioManager::Instance()) audio->PlaySoundEffect("Ready");
}

// Each early return leaves the controls unconnected, and without a fencer the pool is created with
// a null player, so its bubbles can be missed but not struck.
void HitBubblesManager::GeneratePlayerAndSetCamera() {
    auto tpl = ResourcesManager::LoadTemplate("Player_HitBubble");
    engine::GameObject* object = tpl ? tpl->instantiate(nullptr) : nullptr;
    if (!object) {
        engine::Log::error("HitBubblesManager: template 'Player_HitBubble' cannot be instantiated");
        return;
    }
    object->transform().setPosition(playerBornPoint);
    object->transform().setEulerAngles(glm::vec3(0.f, 90.f, 0.f));
    playerController.reset(object->getComponent<HitBubblePlayerController>());
    HitBubblePlayerController* player = playerController.get();
    if (!player) {
        engine::Log::error("HitBubblesManager: 'Player_HitBubble' has no HitBubblePlayerController");
        return;
    }
    if (HitBubblesUIController* ui = UIController_.get()) {
        engine::Ref<HitBubblePlayerController> p(player);
        ui->E_MoveFoward.Add([p](bool pressed) {
            if (auto* c = p.get()) c->MoveFowardMethod(pressed);
        });
        ui->E_MoveBack.Add([p](bool pressed) {
            if (auto* c = p.get()) c->MoveBackMethod(pressed);
        });
        ui->E_Attack.Add([p](bool pressed) {
            if (auto* c = p.get()) c->AttackMethod(pressed);
        });
    }
    if (CameraController* camera = cameraController.get()) {
        camera->InitiatePattern_0_Data(&object->transform());
        camera->SetCameraPattern(0, &object->transform());
    }
    // An unset option counts as off. The bot is added after playerController is set, but it reads
    // that through the manager on each update, so it does not depend on this order.
    if (LaunchOptions::autoplay.value_or(false)) {
        auto* bot = gameObject().addComponent<BubbleAutoplayBot>();
        bot->Bind(this, transform().find("GameUI"));
    }
}

void HitBubblesManager::SetBubblePool() {
    bubblePool =
        BasePool<BubbleController>::Create<BubbleObjectPool>(bubbleParent, playerController.get(), this);
    // The pool is shared with PoolManager, so it can outlive this manager; its own link back is
    // therefore a checked reference.
    PoolManager::Instance().bubblePool = bubblePool;
}

void HitBubblesManager::SetCSVData() {
    const int mode = static_cast<int>(GameData::MiniGameMode);
    GenerateDeltaTime = TableValue(kDeltaTimeKey + mode, 2.f);
    // The fraction is cut off, so 2.9 becomes 2. With the fallback of 0 the round pays no gold.
    multipleValue = static_cast<int>(TableValue(kGoldKey + mode, 0.f));
    // Starting with a full interval launches the first bubble on the first update after the
    // countdown, not one interval later.
    curTime = GenerateDeltaTime;
}

void HitBubblesManager::GameStartMethod() {
    isGameStart = true;
    if (HitBubblesUIController* ui = UIController_.get()) ui->GameStartMethod();
}

void HitBubblesManager::update() {
    if (!isGameStart || isGameFinish) return;
    const float dt = engine::Time::deltaTime();
    playSeconds_ += dt;
    curTime += dt;
    // With an interval of 2, a bubble follows on the first frame at or past 2 s. The excess is
    // dropped, so launches never bunch up after a slow frame. The timer also restarts when the
    // pool supplies nothing, which puts off the next try by a whole interval.
    if (curTime >= GenerateDeltaTime && bubblePool) {
        if (BubbleController* bubble = bubblePool->CreatePoolObject()) bubble->BubbleShow(bornPosition);
        curTime = 0.f;
    }
}

// A critical hit counts 3 and an ordinary one 1. The label shows what would be paid now: with 5
// gold per point, a critical hit at score 9 makes 12 and shows 60. Hits after the end are ignored,
// so the score cannot change once the gold is paid.
void HitBubblesManager::GetScore() {
    if (isGameFinish) return;
    HitBubblesUIController* ui = UIController_.get();
    if (engine::Random::value() < criticalProbality) {
        score += 3;
        if (ui) ui->CriticalShow();
    } else {
        score += 1;
        if (ui) ui->GoodShow();
    }
    if (ui) {
        ui->UpdateScore(score);
        ui->UpdateMoneyLabel(multipleValue * score);
    }
}

void HitBubblesManager::PlayPopEffect(const glm::vec3& position) {
    engine::ParticleSystem* ps = popEffect_.get();
    if (!ps) return;
    ps->transform().setPosition(position);
    ps->play();
}

// The value is the number of misses left, not those made. At 0 or below the round ends at once and
// the UI's miss display is not updated; later calls are ignored, so the game cannot end twice this
// way.
void HitBubblesManager::FaultTimes(int value) {
    if (isGameFinish) return;
    if (value <= 0) {
        faultTimes_ = 0;
        GameWin();
        return;
    }
    faultTimes_ = value;
    if (HitBubblesUIController* ui = UIController_.get()) ui->UpdateFaultTimes(value);
}

void HitBubblesManager::FinishEarlier() {
    if (isGameStart && !isGameFinish) GameWin();
}

// Ends the round for a win and a loss alike; the score alone decides which. Gold is paid in both
// cases, 60 for 12 points at 5 each. isGameFinish is set before the bubbles are cleared, so none
// of them can still change the score or the misses.
void HitBubblesManager::GameWin() {
    // Once only: the gold is paid and the result shown a single time.
    if (ended_) return;
    ended_ = true;
    isGameFinish = true;
    isWin = score >= kWinScore;
    HitBubblesUIController* ui = UIController_.get();
    if (bubblePool) bubblePool->ClearAllOfBubbles();
    const int gold = multipleValue * score;
    PlayerPrefsManager::AddGold(gold);
    // Saved before the end animation and the result, so the gold does not depend on the player
    // waiting for them.
    PlayerPrefsManager::SaveProgress();
    if (HitBubblePlayerController* player = playerController.get()) player->WinAnimationChange(isWin);
    if (ui) ui->GameFinish(gold);
    startRoutine(WaitForEndAnimation());
    if (AudioManager* audio = AudioManager::Instance()) {
        audio->SetBgm();
        audio->PlaySoundEffect(isWin ? "MiniGameFinish" : "GameLose");
    }
    // playSeconds_ grows only in update while the round is running, so the countdown is not part
    // of the recorded time.
    MiniGameReport::Record(*this, SceneName::HitBubblesGame, score, gold, playSeconds_);
}

// Waiting comes before the first check, which gives the end clip's cross-fade time to begin. If
// the fencer has gone, the loop stops and the result still appears.
engine::Routine HitBubblesManager::WaitForEndAnimation() {
    for (;;) {
        co_await engine::WaitSeconds{kEndCheckInterval};
        HitBubblePlayerController* player = playerController.get();
        if (!player || player->IsWinAnimationDone()) break;
    }
    // The result does not wait for the advertisement to close: ShowResult follows directly, and
    // the close callback is cleared.
    if (!Platform::IsAdsFree() && Platform::IsFullScreenSmallReady()) {
        Platform::ShowFullScreenSmall();
        Platform::onFullSCreenExitClosed = nullptr;
    }
    if (HitBubblesUIController* ui = UIController_.get()) ui->ShowResult();
}
