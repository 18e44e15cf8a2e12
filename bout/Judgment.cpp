/*
 * Runs a bout from the choice of its rule to the hand-over to the fight controller. start finds
 * the clock and builds the rule; update then polls the rule until it reports an end, and
 * isGameFinish lets that count once per round. From there control passes through routines:
 * DelayFinish waits, GameFinishMethod stores the result, and GameFinishAnimationShow plays the
 * closing clips and tells the flow. isWin carries the verdict from update across the delay.
 * NextMatchReset clears the flags so that a championship can take the same path again.
 */
#include "bout/Judgment.h"

#include "bout/AttackOnceRule.h"
#include "bout/BoutFencer.h"
#include "bout/BoutFlow.h"
#include "bout/BoutHooks.h"
#include "bout/ChampionShipRule.h"
#include "bout/RegularRule.h"
#include "bout/TimeRule.h"
#include "data/PlayerPrefsManager.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "framework/AudioManager.h"
#include "framework/GameData.h"
#include "framework/GameManager.h"
#include "framework/GuideState.h"
#include "framework/LevelState.h"
#include "framework/MVCName.h"
#include "framework/MVC_MainController.h"
#include "framework/MyTimer.h"

namespace {
constexpr int kLevelsPerCity = 6;
constexpr int kSuitCount = 5;
// How long the fencers may take to settle before the end-of-bout clips start.
constexpr float kSettleTime = 0.8f;
constexpr float kFinishAnimationPoll = 0.1f;

void PlaySound(const std::string& clip) {
    if (AudioManager* audio = AudioManager::Instance()) audio->PlaySoundEffect(clip);
}

// Moves a guidance state on only from Lock, so a later win does not set back a step already
// reached. Callers pass the same name twice; the parameter types pick the getter and the setter
// overload.
void GuideTo(int32_t (*get)(), void (*set)(int32_t), GuideState state) {
    if (get() == static_cast<int32_t>(GuideState::Lock)) set(static_cast<int32_t>(state));
}
} // namespace

Judgment::Judgment() = default;
Judgment::~Judgment() = default;

// The cast gives nullptr both when nothing is registered and when the controller is no BoutFlow,
// so callers check the result.
BoutFlow* Judgment::Flow() {
    auto* flow = dynamic_cast<BoutFlow*>(
        MVC_MainController::Instance().GetController<MVC_Controller>(MVCName::FightUI));
    if (!flow) engine::Log::error("Judgment: no fight controller registered under 'FightUI'");
    return flow;
}

void Judgment::start() {
    // The clock on the game's camera (registered by the fight scene), else on this object.
    if (!myTimer) {
        GameManager* manager = GameManager::Instance();
        if (engine::GameObject* camera = manager ? manager->myCamera.get() : nullptr)
            myTimer = camera->getComponent<MyTimer>();
    }
    if (!myTimer) myTimer = getComponent<MyTimer>();
    if (!myTimer)
        engine::Log::error("Judgment: no MyTimer on '" + gameObject().name() + "'; the bout has no clock");
    // The rule takes the timer pointer in its constructor, so the clock has to be looked up before
    // this call.
    SetRule(GameData::gameMode);
    if (curRule) curRule->InitiateRuleState();
}

void Judgment::SetRule(GameMode mode) {
    switch (mode) {
    case GameMode::AttackOnce:
        curRule = std::make_unique<AttackOnceRule>(myTimer);
        break;
    case GameMode::Time:
        curRule = std::make_unique<TimeRule>(myTimer);
        break;
    case GameMode::Regular:
    case GameMode::Ranking:
        curRule = std::make_unique<RegularRule>(myTimer);
        break;
    case GameMode::ChampionShip:
        curRule = std::make_unique<ChampionShipRule>(myTimer);
        break;
    default:
        // Without a rule, update returns at once and IsGameDone answers false.
        curRule.reset();
        engine::Log::error("Judgment: no rule for bout mode " + std::to_string(static_cast<int>(mode)));
        break;
    }
}

bool Judgment::IsGameDone() {
    // The verdict is dropped, so a fencer's question leaves isWin alone.
    bool ignored = false;
    return curRule && curRule->IsGameDone(ignored);
}

void Judgment::update() {
    if (!curRule || !playerController || !enemyController) return;
    BoutFencer& player = *playerController;
    BoutFencer& enemy = *enemyController;
    // Comes before the finish checks, so the rule still gets its call on frames after the bout has
    // been decided.
    curRule->ResetState(player, enemy);
    if (isGameFinish) return;
    if (!curRule->IsGameDone(isWin)) return;
    const int remaining = myTimer ? myTimer->RemainingTime() : 0;
    // In both branches a decided bout with time left waits for hasJumpBack: update returns without
    // setting isGameFinish and asks again next frame. A third touch in a regular bout with 12 left
    // on the clock therefore starts nothing until the jump back is reported, and then the 0.3 s
    // delay. A missing clock counts as 0 left.
    if (GameData::gameMode == GameMode::Time) {
        float delay = 0.f;
        if (remaining > 0 && hasJumpBack)
            delay = 1.0f;
        else if (remaining == 0)
            delay = 0.2f;
        else
            return;
        player.SetKinematic(true);
        enemy.SetKinematic(false);
        startRoutine(DelayFinish(delay));
    } else {
        if (hasJumpBack)
            startRoutine(DelayFinish(0.3f));
        else if (remaining == 0)
            startRoutine(DelayFinish(0.2f));
        else
            return;
    }
    player.SetFencerEnabled(false);
    player.canPressButton(false);
    enemy.SetFencerEnabled(false);
    enemy.prepareJumpBack(false);
    // Reached only once a finish routine has been started; it keeps later frames from starting a
    // second one.
    isGameFinish = true;
}

void Judgment::GameStart() {
    fencingStarted = true;
    if (playerController) {
        playerController->SetFencerEnabled(true);
        playerController->canPressButton(true);
    }
    if (enemyController) enemyController->SetFencerEnabled(true);
    if (myTimer) myTimer->TimeStart();
}

void Judgment::NextMatchReset() {
    auto* rule = dynamic_cast<ChampionShipRule*>(curRule.get());
    if (!rule) {
        engine::Log::error("Judgment: NextMatchReset outside a championship");
        return;
    }
    if (playerController && enemyController) rule->ResetData(*playerController, *enemyController);
    isWin = false;
    // Lets update judge again. With hasJumpBack cleared as well, a touch in the new round has to
    // wait for its own jump back.
    isGameFinish = false;
    hasJumpBack = false;
    if (playerController) playerController->canReset(false);
    if (enemyController) enemyController->canReset(false);
}

engine::Routine Judgment::DelayFinish(float time) {
    co_await engine::WaitSeconds{time};
    GameFinishMethod();
}

void Judgment::GameFinishMethod() {
    const int city = GameData::CurCityID;
    const int level = GameData::Level;
    const GameMode mode = GameData::gameMode;
    if (!isWin) {
        if (mode != GameMode::Ranking) BoutHooks::Call(BoutHooks::TotalLose, city, level);
        startRoutine(GameFinishAnimationShow(false));
        PlaySound("GameLose");
        return;
    }
    GameData::ShowStarCount = curRule ? curRule->StarCountCalculate() : 0;
    if (mode != GameMode::Ranking) {
        // Only a better result is stored: a saved 2 becomes 3 after a three-star win and stays 2
        // after a one-star win.
        if (PlayerPrefsManager::GetLevelStarCountState(city, level) < GameData::ShowStarCount)
            PlayerPrefsManager::SetLevelStarCountState(city, level, GameData::ShowStarCount);
        GuideControll();
        if (!PlayerPrefsManager::Flurry_GetFirstWin(city, level)) {
            BoutHooks::Call(BoutHooks::FirstWin, city, level);
            PlayerPrefsManager::Flurry_SetFirstWin(city, level, true);
        }
        BoutHooks::Call(BoutHooks::TotalWin, city, level);
    }
    SetNewsParams();
    // The next level is opened only while it is still locked, so winning a level again leaves both
    // states alone. A first win on level 3 sets level 4 to AnimationShow and level 3 to
    // Challenged; on level 6 the test 7 <= 6 fails and nothing is opened.
    if (mode != GameMode::ChampionShip && mode != GameMode::Ranking && level + 1 <= kLevelsPerCity &&
        PlayerPrefsManager::GetAllLevelState(city, level + 1) == static_cast<int32_t>(LevelState::Lock)) {
        PlayerPrefsManager::SetAllLevelState(static_cast<int32_t>(LevelState::AnimationShow), city,
                                             level + 1);
        PlayerPrefsManager::SetAllLevelState(static_cast<int32_t>(LevelState::Challenged), city, level);
        if (city == 1 && level == 5) PlayerPrefsManager::willSalePassLevel_5_Show(true);
    }
    PlayerPrefsManager::SaveProgress();
    PlaySound("GameWin");
    startRoutine(GameFinishAnimationShow(true));
}

// The guides open in steps. A win on city 1 level 2 reaches only the equipment guide, level 3 adds
// the chest, and city 2 level 2 adds the arena button.
void Judgment::GuideControll() {
    const int city = GameData::CurCityID;
    const int level = GameData::Level;
    if (city > 2 || (city == 2 && level >= 2))
        GuideTo(&PlayerPrefsManager::ArenaButtonState, &PlayerPrefsManager::ArenaButtonState,
                GuideState::Guide);
    if (city > 1 || (city == 1 && level >= 2)) {
        // A player who has already upgraded one of the suits needs no guide, so the state goes
        // from Lock straight to Done.
        bool upgraded = false;
        for (int suit = 1; suit <= kSuitCount; ++suit)
            if (PlayerPrefsManager::GetSuitLevel(suit) != 0) upgraded = true;
        GuideTo(&PlayerPrefsManager::EquipLevelUpGuideState, &PlayerPrefsManager::EquipLevelUpGuideState,
                upgraded ? GuideState::Done : GuideState::Guide);
    }
    if (city > 1 || (city == 1 && level >= 3))
        GuideTo(&PlayerPrefsManager::ChestGuideState, &PlayerPrefsManager::ChestGuideState,
                GuideState::Guide);
}

void Judgment::SetNewsParams() {
    GameData::lastCityName = GameData::curCityName;
    GameData::lastGameMode = GameData::gameMode;
    GameData::winNewsShow = true;
}

// The parameter hides the field of the same name and lives in the routine, so clearing the flags
// during the waits does not change which clips are played.
engine::Routine Judgment::GameFinishAnimationShow(bool isWin) {
    if (!playerController || !enemyController) co_return;
    // The fencers are held while the routine runs, whatever happens to the referee's fields.
    std::shared_ptr<BoutFencer> player = playerController;
    std::shared_ptr<BoutFencer> enemy = enemyController;
    if (curRule) {
        if (isWin)
            curRule->Win(*player, *enemy);
        else
            curRule->Lose(*player, *enemy);
    }
    co_await engine::WaitFrame{};
    float elapsed = 0.f;
    // Ends when both fencers have settled or after 0.8 s, so one that keeps moving cannot hold up
    // the result.
    while (!(player->IsIdleOrStill() && enemy->IsIdleOrStill()) && elapsed < kSettleTime) {
        co_await engine::WaitFrame{};
        elapsed += engine::Time::deltaTime();
    }
    player->ChangeGameFinishAnimation(isWin);
    enemy->ChangeGameFinishAnimation(!isWin);
    if (BoutFlow* flow = Flow()) flow->UITweenShow(false, 0.f);
    co_await engine::WaitSeconds{kFinishAnimationPoll};
    while (!player->IsGameFinishAnimationDone() && !enemy->IsGameFinishAnimationDone())
        co_await engine::WaitSeconds{kFinishAnimationPoll};
    // Looked up again because the polling above can span several frames, in which a kept pointer
    // could go stale.
    if (BoutFlow* flow = Flow()) {
        if (isWin)
            flow->Win();
        else
            flow->Lose();
    }
}
