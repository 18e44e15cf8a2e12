/*
 * Runs one round of the reaction game. start reads the table, fixes the pace for the difficulty,
 * wires the screen's events and sets up fencer and camera; the instructions and countdown then
 * lead to GameStartMethod. From there update spawns, ages and moves the icon, while the button
 * handlers judge presses against the same haveIconNow and isAttackIcon. Correct presses go through
 * Crush and faults through FaultTimes, and either way IconVanish ends the icon. GameFinish closes
 * the round, and a routine opens the result once the closing animation is done.
 */
#include "minigames/ReactionGameController.h"

#include "bout/GameStart.h"
#include "data/CSVManager.h"
#include "data/PlayerPrefsManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/TweenAlpha.h"
#include "fencing/CameraController.h"
#include "framework/AudioManager.h"
#include "framework/GameData.h"
#include "framework/LaunchOptions.h"
#include "framework/MVCName.h"
#include "framework/MVC_MainController.h"
#include "framework/ResourcesManager.h"
#include "framework/SceneName.h"
#include "minigames/MiniGameReport.h"
#include "minigames/ReactionAnimator.h"
#include "minigames/ReactionAutoplayBot.h"
#include "minigames/ReactionController.h"
#include "minigames/ReactionView.h"

#include <cmath>

namespace {
constexpr float kStartDelay = 0.5f;
constexpr float kReminderDelay = 0.2f;
constexpr float kEndCheckInterval = 0.1f;

// Rounds to the nearest hundredth, so 0.1167 becomes 0.12.
float Round2(float value) {
    return std::round(value * 100.f) / 100.f;
}

// An empty name gives null without a log line, since a scene may leave a field unset; a name that
// is set but not found is logged.
engine::GameObject* FindObject(const std::string& name) {
    engine::World* world = engine::World::current();
    engine::GameObject* g = world && !name.empty() ? world->find(name) : nullptr;
    if (!g && !name.empty()) engine::Log::error("ReactionGameController: no object '" + name + "'");
    return g;
}

// Only the start of a press counts: a finger already resting on the screen is not in the Began
// phase and dismisses nothing.
bool PointerPressed() {
    const engine::Input& input = engine::Input::current();
    if (input.getMouseButtonDown(0)) return true;
    for (const engine::Touch& t : input.touches())
        if (t.phase == engine::TouchPhase::Began) return true;
    return input.getKeyDown(engine::Key::Space) || input.getKeyDown(engine::Key::Return);
}
} // namespace

void ReactionGameController::declareFields(engine::SceneFields& f) {
    f.add("UIRoot", uiRootName_, std::string("UI Root"));
    f.add("pointParent", pointParentName_, std::string("Points"));
    f.add("reminderObj", reminderName_, std::string());
    f.add("rightBorder", rightBorder, glm::vec3(300.f, 0.f, 0.f));
    f.add("leftBorder", leftBorder, glm::vec3(100.f, 0.f, 0.f));
}

// A missing row is logged and leaves its target as it was, so the defaults from the header stay in
// force. It has to run before ChooseDifficulty, which copies these values.
void ReactionGameController::ReadTable() {
    const auto& table = CSVManager::Instance().CSV_ReactionGameDic;
    auto read = [&table](int key, float& target) {
        if (const CSV_ReactionGame* row = table.Find(key))
            target = row->Parameter1;
        else
            engine::Log::error("ReactionGameController: CSV_ReactionGame has no row " + std::to_string(key));
    };
    read(1, ReactionEasyFadeTime);
    read(2, ReactionNormalFadeTime);
    read(3, ReactionHardFadeTime);
    read(4, IconBreakShowTime);
    read(5, IconGenerateDeltaTime);
    // The reader writes floats, so the gold values pass through a temporary array and lose any
    // fraction on the way back: 12.7 in the table pays 12 per crush.
    float gold[3] = {static_cast<float>(easyGold), static_cast<float>(normalGold),
                     static_cast<float>(hardGold)};
    read(6, gold[0]);
    read(7, gold[1]);
    read(8, gold[2]);
    easyGold = static_cast<int>(gold[0]);
    normalGold = static_cast<int>(gold[1]);
    hardGold = static_cast<int>(gold[2]);
    read(9, ReactionEasyFadeLimitTime);
    read(10, ReactionNormalFadeLimitTime);
    read(11, ReactionHardFadeLimitTime);
}

// The limits are named for speed but hold lifetimes in seconds: speedLowerLimit is the slow, long
// lifetime the round starts with, speedUpperLimit the short one it works towards. A mode other
// than Hard or Normal plays as easy.
void ReactionGameController::ChooseDifficulty() {
    switch (GameData::MiniGameMode) {
    case MiniGameMode::Hard:
        speedLowerLimit = ReactionHardFadeTime;
        speedUpperLimit = ReactionHardFadeLimitTime;
        multipleValue = hardGold;
        break;
    case MiniGameMode::Normal:
        speedLowerLimit = ReactionNormalFadeTime;
        speedUpperLimit = ReactionNormalFadeLimitTime;
        multipleValue = normalGold;
        break;
    default:
        speedLowerLimit = ReactionEasyFadeTime;
        speedUpperLimit = ReactionEasyFadeLimitTime;
        multipleValue = easyGold;
        break;
    }
    iconRemainingTime = speedLowerLimit;
}

void ReactionGameController::start() {
    ReadTable();
    auto& registry = MVC_MainController::Instance();
    UIController = registry.GetController<ReactionController>(MVCName::Reaction);
    uiView = registry.GetView<ReactionView>(MVCName::Reaction);
    if (!UIController || !uiView)
        engine::Log::error("ReactionGameController: the 'Reaction' screen is not registered");
    // Handlers hold a Ref instead of a bare this and check it on each call, because the screen
    // that stores them may outlive this component.
    engine::Ref<ReactionGameController> self(this);
    if (uiView) {
        engine::Ref<ReactionView> view(uiView);
        E_UpdateFaultTimes.Add([view](int n) {
            if (ReactionView* v = view.get()) v->UpdateFaultTimes(n);
        });
    }
    ChooseDifficulty();

    UIRoot = FindObject(uiRootName_);
    if (UIRoot)
        if (engine::Transform* t = UIRoot->transform().find("GameUI/Icon_Sprite")) iconTrans = t;
    if (!iconTrans) engine::Log::error("ReactionGameController: no 'GameUI/Icon_Sprite' under the UI root");
    // Needs the lifetime set by ChooseDifficulty. With the default borders and a 2 s lifetime this
    // is (300 - 100) / 2 = 100 units per second.
    iconMoveSpeed = (rightBorder.x - leftBorder.x) / iconRemainingTime;
    if (UIController)
        UIController->E_GameFinishEarlier.Add([self] {
            ReactionGameController* c = self.get();
            if (c && c->isGameStart && !c->isGameFinish) c->GameFinish();
        });

    reminderObj = reminderName_.empty() ? nullptr : FindObject(reminderName_);
    // The first-time flag is cleared as soon as the instructions are shown. Without a reminder
    // object the flag is left alone and the countdown starts by itself, as it does on later
    // visits.
    if (PlayerPrefsManager::isFirstInReactionGame() && reminderObj) {
        reminderObj->setActive(true);
        if (auto* fade = reminderObj->getComponent<engine::TweenAlpha>()) fade->playForward();
        isGuideShow = true;
        PlayerPrefsManager::isFirstInReactionGame(false);
    } else {
        if (reminderObj) reminderObj->setActive(false);
        startRoutine(DelayedCountdown(kStartDelay));
    }

    if (engine::GameObject* points = FindObject(pointParentName_)) pointParent = &points->transform();
    auto tpl = ResourcesManager::LoadTemplate("Player_ReactionGame");
    engine::GameObject* fencer = tpl ? tpl->instantiate(nullptr) : nullptr;
    if (!fencer) {
        engine::Log::error("ReactionGameController: template 'Player_ReactionGame' cannot be instantiated");
    } else {
        playerTrans = &fencer->transform();
        if (engine::Transform* born = pointParent ? pointParent->find("PlayerBornPoint") : nullptr)
            playerTrans->setPosition(born->position());
        else
            engine::Log::error("ReactionGameController: no 'PlayerBornPoint' under '" + pointParentName_ +
                               "'");
        playerTrans->setEulerAngles(glm::vec3(0.f, 90.f, 0.f));
        reactionAnimator.reset(fencer->getComponent<ReactionAnimator>());
        if (ReactionAnimator* a = reactionAnimator.get())
            a->setEnabled(true);
        else
            engine::Log::error("ReactionGameController: 'Player_ReactionGame' has no ReactionAnimator");
    }

    // Safe to connect before play begins, since both handlers ignore presses until isGameStart is
    // set and an icon is out.
    if (UIController) {
        UIController->E_AttackButton.Add([self] {
            if (auto* c = self.get()) c->AttackButtonMethod();
        });
        UIController->E_DefenceButton.Add([self] {
            if (auto* c = self.get()) c->DefenceButtonMethod();
        });
    }
    engine::World* world = engine::World::current();
    CameraController* camera = nullptr;
    // The assignment inside the test leaves camera null when a tagged object lacks the component,
    // so after the loop it is either the first match or null.
    if (world)
        for (engine::GameObject* g : world->findWithTag("MainCamera"))
            if ((camera = g->getComponent<CameraController>())) break;
    myCamera.reset(camera);
    if (camera && playerTrans) {
        camera->InitiatePattern_0_Data(playerTrans);
        camera->SetCameraPattern(0, playerTrans);
    }
    if (LaunchOptions::autoplay.value_or(false)) gameObject().addComponent<ReactionAutoplayBot>()->Bind(this);
}

engine::Routine ReactionGameController::DelayedCountdown(float seconds) {
    co_await engine::WaitSeconds{seconds};
    StartCountdown();
}

// Runs once per component; countdownStarted_ turns further calls away. If no countdown object can
// be made, play begins at once so that the round cannot hang.
void ReactionGameController::StartCountdown() {
    if (countdownStarted_) return;
    countdownStarted_ = true;
    GameStart* countdown = GameStart::GenerateGameStart(UIRoot ? &UIRoot->transform() : nullptr);
    if (!countdown) {
        GameStartMethod();
        return;
    }
    engine::Ref<ReactionGameController> self(this);
    // Subscribed before _GameStart runs, so the end of the countdown cannot be missed.
    countdown->E_GameStart.Add([self] {
        if (auto* c = self.get()) c->GameStartMethod();
    });
    countdown->_GameStart();
    if (AudioManager* audio = AudioManager::Instance()) audio->PlaySoundEffect("Ready");
}

// Opens play: the button colliders come on together with isGameStart, the flag that update and the
// press handlers wait for.
void ReactionGameController::GameStartMethod() {
    if (isGameFinish) return;
    if (UIController) {
        UIController->SetAttackBtnCollider(true);
        UIController->SetDefenceBtnCollider(true);
    }
    isGameStart = true;
}

void ReactionGameController::HideReminder() {
    if (!isGuideShow) return;
    // Cleared first, so a second call returns early and cannot start another countdown.
    isGuideShow = false;
    if (reminderObj) reminderObj->setActive(false);
    startRoutine(DelayedCountdown(kReminderDelay));
}

void ReactionGameController::update() {
    // While the instructions are up, a press only dismisses them and the rest of the frame is
    // skipped.
    if (isGuideShow) {
        if (PointerPressed()) HideReminder();
        return;
    }
    if (!isGameStart || isGameFinish) return;
    const float dt = engine::Time::deltaTime();
    playSeconds_ += dt;
    // Runs before the ageing below, so an icon spawned in this frame already ages and moves by dt.
    Generate(dt);
    if (haveIconNow) {
        curShowTime += dt;
        if (curShowTime > iconRemainingTime) {
            // IconVanish comes first: it clears haveIconNow, which keeps the movement step below
            // from shifting the broken icon.
            IconVanish(isAttackIcon ? 0 : 1);
            FaultTimes(faultTimes_ - 1);
        }
    }
    if (haveIconNow && iconTrans) {
        glm::vec3 p = iconTrans->localPosition();
        p.x -= iconMoveSpeed * dt;
        iconTrans->setLocalPosition(p);
    }
    // The time-out above may just have ended the round, hence the second look at isGameFinish.
    if (!isGameFinish) Accelerate(dt);
}

void ReactionGameController::Generate(float dt) {
    if (haveIconNow) return;
    // The gap is counted only while no icon is out. The frame that carries the timer past the
    // delay still returns, and the icon appears on the next one.
    if (curGenerateTime <= IconGenerateDeltaTime) {
        curGenerateTime += dt;
        return;
    }
    isAttackIcon = engine::Random::value() > 0.5f;
    // A break still on show from the last icon must not hide this one.
    if (hideRoutine_) stopRoutine(hideRoutine_);
    hideRoutine_ = 0;
    if (uiView) {
        uiView->IconSet(isAttackIcon ? ReactionView::AttackIcon : ReactionView::DefenceIcon);
        uiView->IconShowControll(true);
    }
    // Back to the right border, as the previous icon stopped wherever it was broken.
    if (iconTrans) iconTrans->setLocalPosition(rightBorder);
    curGenerateTime = 0.f;
    curShowTime = 0.f;
    haveIconNow = true;
}

// Does nothing once the lifetime is at or below the shortest one. The timer runs with or without
// an icon on screen, and the step is taken on the call after it reaches kAccelerateInterval.
void ReactionGameController::Accelerate(float dt) {
    if (!(iconRemainingTime > speedUpperLimit)) return;
    if (accelarateTimer < kAccelerateInterval) {
        accelarateTimer += dt;
        return;
    }
    accelarateTimer = 0.f;
    // With the hard defaults the step is (1.0 - 0.7) / 6 = 0.05, so the first one takes the
    // lifetime from 1.0 to 0.95 s.
    const float step = Round2((speedLowerLimit - speedUpperLimit) / kSpeedSteps);
    // Kept to two decimals, so that the steps land on the table's limit exactly.
    iconRemainingTime = Round2(iconRemainingTime - step);
    // The new speed and lifetime also apply to an icon already sliding. The test keeps a zero or
    // negative lifetime out of the division.
    if (iconRemainingTime > 0.f) iconMoveSpeed = (rightBorder.x - leftBorder.x) / iconRemainingTime;
}

// The broken sprite stays where the icon was and is hidden after IconBreakShowTime. Clearing
// haveIconNow at once lets Generate begin the next gap without waiting for that.
void ReactionGameController::IconVanish(int index) {
    if (uiView) uiView->IconSet(index == 1 ? ReactionView::DefenceBroken : ReactionView::AttackBroken);
    if (hideRoutine_) stopRoutine(hideRoutine_);
    hideRoutine_ = startRoutine(HideIconAfter(IconBreakShowTime));
    haveIconNow = false;
    curShowTime = 0.f;
}

engine::Routine ReactionGameController::HideIconAfter(float seconds) {
    co_await engine::WaitSeconds{seconds};
    // Zero means no hide is pending, so later calls do not try to stop a routine that has run out.
    hideRoutine_ = 0;
    if (uiView) uiView->IconShowControll(false);
}

// Takes the new number of faults left, not a change. The event goes out before the field is
// stored, so listeners must use the number passed to them. Starting from 1, the first fault gives
// 0 and finishes the round.
void ReactionGameController::FaultTimes(int value) {
    if (value <= 0) {
        E_UpdateFaultTimes(0);
        faultTimes_ = 0;
        GameFinish();
        return;
    }
    E_UpdateFaultTimes(value);
    faultTimes_ = value;
}

// A critical adds three crushes, otherwise one. The count is raised before the labels are set: at
// 4 crushes and 10 gold each, a critical shows 7 and 70.
void ReactionGameController::Crush(bool isAttack) {
    if (engine::Random::value() < criticalProbality) {
        crushCount += 3;
        if (uiView) uiView->ShowMarker(ReactionView::Critical);
    } else {
        crushCount += 1;
        if (uiView) uiView->ShowMarker(ReactionView::Good);
    }
    if (uiView) uiView->UpdateScore(crushCount);
    if (UIController) UIController->UpdateMoneyLabel(crushCount * multipleValue);
    IconVanish(isAttack ? 0 : 1);
}

// A press with no icon out costs nothing. Against a defence icon, that icon breaks and a fault is
// taken; only a match plays the move.
void ReactionGameController::AttackButtonMethod() {
    if (!isGameStart || isGameFinish || !haveIconNow) return;
    if (!isAttackIcon) {
        IconVanish(1);
        FaultTimes(faultTimes_ - 1);
        return;
    }
    if (ReactionAnimator* a = reactionAnimator.get()) a->ChangeAttackState();
    Crush(true);
}

// Mirrors the attack handler: here an attack icon is the wrong match and costs the fault.
void ReactionGameController::DefenceButtonMethod() {
    if (!isGameStart || isGameFinish || !haveIconNow) return;
    if (isAttackIcon) {
        IconVanish(0);
        FaultTimes(faultTimes_ - 1);
        return;
    }
    if (ReactionAnimator* a = reactionAnimator.get()) a->ChangeDefenceState();
    Crush(false);
    if (uiView) uiView->ShowMarker(ReactionView::Good);
}

// Reached from the last fault or the early-finish event. The flag is set before anything else, so
// a repeated call cannot start a second result routine and pay twice.
void ReactionGameController::GameFinish() {
    if (isGameFinish) return;
    isGameFinish = true;
    isWin = crushCount >= kWinCrushes;
    if (UIController) {
        UIController->CloseGameUI();
        UIController->SetAttackBtnCollider(false);
        UIController->SetDefenceBtnCollider(false);
    }
    if (ReactionAnimator* a = reactionAnimator.get()) a->WinAnimationChange(isWin);
    if (AudioManager* audio = AudioManager::Instance()) {
        audio->SetBgm();
        audio->PlaySoundEffect(isWin ? "MiniGameFinish" : "GameLose");
    }
    startRoutine(WaitForEndAnimation());
}

// Checks the animator at intervals until the closing animation is done. A vanished animator also
// ends the wait, so the result still opens.
engine::Routine ReactionGameController::WaitForEndAnimation() {
    for (;;) {
        co_await engine::WaitSeconds{kEndCheckInterval};
        ReactionAnimator* a = reactionAnimator.get();
        if (!a || a->IsWinAnimationDone()) break;
    }
    // Nothing is added to crushCount after the finish, so this matches the last money label: 25
    // crushes at 10 gold pay 250.
    const int gold = multipleValue * crushCount;
    if (UIController) UIController->GameFinishShow(gold);
    MiniGameReport::Record(*this, SceneName::ReactionGame, crushCount, gold, playSeconds_);
}
