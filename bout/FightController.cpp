/*
 * Runs the fight screen from the camera entrance to the result. start() wires view, clock, pause
 * and camera; the end of the entrance then starts the bout, directly with the ready sequence or,
 * in a championship, through the bracket, whose start callback leads to the round banner and then
 * the ready sequence. StartGame ends by handing over to the Judgment. Callbacks given to other
 * objects hold Refs and check them when they fire, since the target may be gone by then. The
 * championship routines share the drawn names and the model's current round, from which Win
 * recognises the final.
 */
#include "bout/FightController.h"

#include "bout/BoutRecorder.h"
#include "bout/FightModel.h"
#include "bout/FightSceneController.h"
#include "bout/FightView.h"
#include "bout/Judgment.h"
#include "bout/PauseController.h"
#include "career/ChampionshipUI.h"
#include "data/CSVManager.h"
#include "data/PlayerPrefsManager.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/TweenAlpha.h"
#include "engine/ui/TweenPosition.h"
#include "engine/ui/UIEventListener.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UITexture.h"
#include "fencing/CameraController.h"
#include "fencing/EnemyController.h"
#include "fencing/PlayerController.h"
#include "framework/AudioManager.h"
#include "framework/BackListener.h"
#include "framework/GameData.h"
#include "framework/GameManager.h"
#include "framework/LevelState.h"
#include "framework/MVCName.h"
#include "framework/MVC_MainController.h"
#include "framework/MyTimer.h"

#include <cmath>

namespace {
constexpr int kPauseDepth = 3;
constexpr int kLastCity = 9;
// How long the round banner stays, after a short wait.
constexpr float kBannerDelay = 0.5f;
constexpr float kBannerTime = 2.0f;
} // namespace

void FightController::InitiateName() {
    _name = MVCName::FightUI;
}

void FightController::UseMVC() {
    auto& registry = MVC_MainController::Instance();
    registry.RegisterController<FightController>(&gameObject());
    model = registry.RegisterModel<FightModel>();
    view = registry.RegisterView<FightView>(&gameObject());
}

// Gives nullptr, with an error logged, when there is no GameManager or it has no camera. Timer,
// referee, scene controller and camera controller are all looked up on this one object.
engine::GameObject* FightController::Camera() const {
    GameManager* manager = GameManager::Instance();
    engine::GameObject* camera = manager ? manager->myCamera.get() : nullptr;
    if (!camera) engine::Log::error("FightController: no game camera registered");
    return camera;
}

FightSceneController* FightController::Scene() const {
    engine::GameObject* camera = Camera();
    return camera ? camera->getComponent<FightSceneController>() : nullptr;
}

// The path is relative to this object's transform. A missing child and a child without a T give
// the same logged error and nullptr, so a member filled from here must be checked before use.
template <class T> T* FightController::Get(const std::string& path) const {
    engine::Transform* t = transform().find(path);
    T* c = t ? t->gameObject().getComponent<T>() : nullptr;
    if (!c) engine::Log::error("FightController: no '" + path + "' with the expected component");
    return c;
}

// The order of the steps matters. InitiateTime finds the clock that RegisterEvent subscribes to,
// and InitiatePauseController sets the object that the back action captures. InitiateData finds
// the camera controller and adds the entrance handlers; if the entrance animation were asked for
// earlier, cameraController would still be empty and the bout would never start.
void FightController::start() {
    MVC_Controller::start();
    if (view) {
        view->InitiateFightView(&transform());
        view->InitiateData(GameData::gameMode);
    }
    InitiateTime();
    RegisterEvent();
    InitiateData();
    InitiatePauseController();
    if (view) view->SetPlayerControllPanelSprite();
    // While NewbieGuide_2() returns true the name label is not set here, and a championship does
    // not get its ChampionShipSetUp either, so its names stay empty.
    if (!PlayerPrefsManager::NewbieGuide_2() && view) {
        if (GameData::gameMode == GameMode::Ranking)
            view->SetEnemyName(PlayerPrefsManager::GetRankingName(GameData::rankingLevel));
        else if (GameData::gameMode == GameMode::ChampionShip)
            ChampionShipSetUp();
        else
            view->UpdateNameLabel();
    }
    if (CameraController* camera = cameraController.get()) camera->StartCameraEntranceAnimation();
    if (AudioManager* audio = AudioManager::Instance()) audio->PlayNoisyBgm();
    engine::Ref<PauseController> pause(pauseController);
    // The back action has no control to name and passes nullptr, while the pause button passes
    // itself.
    BackListener::ChangeBaseBack([pause] {
        if (PauseController* p = pause.get()) p->PauseMethod(nullptr);
    });
    if (EnemyController* e = enemy.get()) {
        if (GameData::CurCityID == 1 && GameData::Level == 1)
            e->ChangeEnemyCloth(2);
        else
            e->RandomEnemyCloth();
    }
}

// Without a timer the length for the mode is dropped, and RegisterEvent then skips its clock
// handler too. A championship starts on RegularLength here; ChampionShipRule::ResetData sets its
// own 180 s.
void FightController::InitiateTime() {
    engine::GameObject* camera = Camera();
    myTimer = camera ? camera->getComponent<MyTimer>() : nullptr;
    if (!myTimer) {
        engine::Log::error("FightController: no MyTimer on the game camera");
        return;
    }
    switch (GameData::gameMode) {
    case GameMode::AttackOnce:
    case GameMode::Ranking:
        myTimer->SetLength(static_cast<float>(GameData::AttackOnceLength));
        break;
    case GameMode::Time:
        myTimer->SetLength(static_cast<float>(GameData::TimeLength));
        break;
    case GameMode::Regular:
    case GameMode::ChampionShip:
        myTimer->SetLength(static_cast<float>(GameData::RegularLength));
        break;
    }
}

void FightController::RegisterEvent() {
    engine::Ref<FightView> v(view);
    if (model)
        model->E_ScoreUpdate.Add([v](int p, int e) {
            if (FightView* target = v.get()) target->UpdateScore(p, e);
        });
    if (myTimer)
        myTimer->E_TimeChange.Add([v](int t) {
            if (FightView* target = v.get()) target->UpdateTime(t);
        });
}

void FightController::InitiateData() {
    if (engine::GameObject* camera = Camera()) judegment = camera->getComponent<Judgment>();
    // The outer Ready_Sprit is switched on and off and carries the fade; the inner one of the same
    // name carries the slide.
    if (engine::Transform* t = transform().find("Ready_Sprit")) readySpriteBack = &t->gameObject();
    readyTween = Get<engine::TweenPosition>("Ready_Sprit/Ready_Sprit");
    if (FightSceneController* scene = Scene()) {
        player.reset(scene->Player());
        enemy.reset(scene->Enemy());
    }
    fowardSprite = Get<engine::UISprite>("Player_Control_Panel/Foward_Button");
    backSprite = Get<engine::UISprite>("Player_Control_Panel/Back_Button");
    skillSprite = Get<engine::UISprite>("Player_Control_Panel/Skill_Button");
    attackSprite = Get<engine::UISprite>("Player_Control_Panel/Attack_Button");
    defenceSprite = Get<engine::UISprite>("Player_Control_Panel/Block_Button");
    InitiateCameraControllerSetting();
    controllTween = Get<engine::TweenAlpha>("Player_Control_Panel");
    upperTween = Get<engine::TweenAlpha>("Upper_Panel");
    engine::Ref<FightController> self(this);
    for (engine::TweenAlpha* tween : {controllTween, upperTween}) {
        if (!tween) continue;
        engine::Ref<engine::TweenAlpha> ref(tween);
        tween->setOnFinished([self, ref] {
            if (FightController* c = self.get()) c->AlphaTweenFinishDeActiveObj(ref.get());
        });
    }
    championshipUI = Get<ChampionshipUI>("Championship_Panel");
    readyAlphaTween = Get<engine::TweenAlpha>("Ready_Sprit");
}

void FightController::InitiateCameraControllerSetting() {
    engine::GameObject* camera = Camera();
    cameraController.reset(camera ? camera->getComponent<CameraController>() : nullptr);
    CameraController* c = cameraController.get();
    if (!c) return;
    engine::Ref<FightController> self(this);
    // In a championship the HUD is not shown when the entrance ends, because the bracket comes
    // first; the callback from RegisterRoundStart shows it when the round begins.
    if (GameData::gameMode != GameMode::ChampionShip)
        c->E_EntranceFinish.Add([self] {
            if (FightController* f = self.get()) f->UITweenShow(true, 0.f);
        });
    c->E_EntranceFinish.Add([self] {
        if (FightController* f = self.get()) f->CompetitionStart();
    });
}

void FightController::InitiatePauseController() {
    pauseController = PauseController::GetPauseObj(&transform(), kPauseDepth);
    // With no pause object the button is not wired either, and the back action set in start() does
    // nothing.
    if (!pauseController) return;
    engine::Ref<FightController> self(this);
    pauseController->E_Continue.Add([self] {
        if (FightController* f = self.get()) f->ContinueMethod();
    });
    pauseController->E_Pause.Add([self] {
        if (FightController* f = self.get()) f->PauseMethod();
    });
    if (engine::Transform* button = transform().find("Upper_Panel/Pause_Button")) {
        engine::Ref<PauseController> pause(pauseController);
        engine::UIEventListener::get(button->gameObject())
            .onClick.push_back([pause](engine::GameObject& control) {
                if (PauseController* p = pause.get()) p->PauseMethod(&control);
            });
    } else {
        engine::Log::error("FightController: no 'Upper_Panel/Pause_Button'");
    }
}

void FightController::SetButtonSprite(int index, bool isPressed) {
    // The order of this array is the control numbering callers use, so it must not change on its
    // own: index 3 with isPressed true puts "anniu" on skillSprite. The range test has to come
    // before the element is read.
    engine::UISprite* sprites[] = {backSprite, fowardSprite, attackSprite, skillSprite, defenceSprite};
    if (index < 0 || index > 4 || !sprites[index]) return;
    sprites[index]->setSpriteName(isPressed ? pressedSpriteName : normalSpriteName);
}

// Runs on the pause object's E_Pause. ContinueMethod, on E_Continue, is its counterpart and has to
// undo both settings, so anything added here needs its reverse there.
void FightController::PauseMethod() {
    engine::Time::setTimeScale(0.f);
    if (PlayerController* p = player.get()) p->canPressButton = false;
}

void FightController::ContinueMethod() {
    engine::Time::setTimeScale(1.f);
    if (PlayerController* p = player.get()) p->canPressButton = true;
}

void FightController::AlphaTweenFinishDeActiveObj(engine::TweenAlpha* tween) {
    // This runs when either HUD fade finishes, in both directions. Only a panel that ended at
    // exactly 0 is switched off; one that ended at another value stays active.
    if (tween && tween->value() == 0.f) tween->gameObject().setActive(false);
}

void FightController::UITweenShow(bool isShow, float delayTime) {
    for (engine::TweenAlpha* tween : {controllTween, upperTween}) {
        if (!tween) continue;
        if (isShow) {
            // An earlier fade-out may have switched the panel off through
            // AlphaTweenFinishDeActiveObj, so it is activated before its tween plays. delayTime is
            // used only for showing; hiding leaves the tween's delay as it was.
            tween->gameObject().setActive(true);
            tween->delay = delayTime;
            tween->playForward();
        } else {
            tween->playReverse();
        }
    }
}

void FightController::CompetitionStart() {
    // A championship opens its bracket first and gets the ready sequence later, from
    // delayBordeShow. The other modes go straight to it, with the sliding banner.
    if (GameData::gameMode == GameMode::ChampionShip)
        startRoutine(IE_CompetitionStart(false));
    else
        startRoutine(StartGame(true));
}

void FightController::ResetState() {
    // Between exchanges the banner fades in at the centre instead of sliding. The ready sequence
    // and a black board run asked for right after it, as ChampionShipRule does, go side by side;
    // neither waits for the other.
    startRoutine(StartGame(false));
}

void FightController::BlackBoardColorTween(Callback callBack, Callback midCall) {
    FightSceneController* scene = Scene();
    // Without a view or scene controller no routine starts and neither callback is ever called, so
    // a bracket that was to open from callBack stays closed.
    if (!view || !scene) return;
    startRoutine(view->blackBoardFlicker(scene->playerFencer, scene->enemyFencer, std::move(callBack),
                                         std::move(midCall)));
}

// The waits fix the time until GameStart: with isReadyMove 1.0 + 0.5 + 1.0 + 0.8 = 3.3 s, without
// it 1.0 + 0.5 + 0.3 + 0.8 = 2.6 s. The referee is told only at the very end, after the banner is
// gone.
engine::Routine FightController::StartGame(bool isReadyMove) {
    // How far off-screen the banner starts and ends.
    float w = 0.f;
    if (readyTween)
        if (auto* texture = readyTween->gameObject().getComponent<engine::UITexture>()) w = texture->width();
    const int activeHeight = engine::UIRoot::current() ? engine::UIRoot::current()->activeHeight() : 720;
    // The screen's width in UI units: an active height of 720 on a 1920 x 1080 screen gives about
    // 1280. Half of that plus the banner's full width, say 640 + 400 = 1040, puts a centred banner
    // wholly beyond the edge on either side.
    const int s =
        static_cast<int>(static_cast<float>(activeHeight) / static_cast<float>(engine::Screen::height()) *
                         static_cast<float>(engine::Screen::width()));
    const glm::vec3 border =
        glm::vec3(1.f, 0.f, 0.f) * static_cast<float>(std::ceil(w + static_cast<float>(s / 2)));
    float slide = 0.5f;
    if (readyTween) readyTween->duration = slide;
    co_await engine::WaitSeconds{1.0f};

    if (readySpriteBack) readySpriteBack->setActive(true);
    if (!isReadyMove && readyAlphaTween) {
        readyAlphaTween->resetToBeginning();
        readyAlphaTween->playForward();
    }
    if (readyTween) {
        readyTween->from = -border;
        readyTween->to = glm::vec3(0.f);
        if (isReadyMove) {
            readyTween->resetToBeginning();
            readyTween->playForward();
        } else {
            // An earlier sliding run left the banner at the right-hand border, so it has to be put
            // back in the centre before it can be seen fading in.
            readyTween->transform().setLocalPosition(glm::vec3(0.f));
        }
    }
    co_await engine::WaitSeconds{slide};

    if (AudioManager* audio = AudioManager::Instance()) {
        audio->PlaySoundEffect("pulei");
        audio->PlaySoundEffect("alei", 0.9f);
        audio->StopNoisyBgm();
    }
    co_await engine::WaitSeconds{isReadyMove ? 1.0f : 0.3f};

    if (readyTween) {
        readyTween->from = glm::vec3(0.f);
        readyTween->to = border;
        if (isReadyMove) {
            readyTween->resetToBeginning();
            readyTween->playForward();
        }
        slide = 0.3f;
        readyTween->duration = slide;
    }
    // The first 0.3 s cover the slide out, the other 0.5 s are a pause before the banner object is
    // switched off and the exchange begins.
    co_await engine::WaitSeconds{0.3f + 0.5f};

    if (readySpriteBack) readySpriteBack->setActive(false);
    if (judegment) judegment->GameStart();
}

// In a championship this runs for every won round, in the other modes once the bout is won. Stars
// and unlocking are settled before the view is called, because the view is handed ShowStarCount.
void FightController::Win() {
    int gold = 0;
    if (GameData::gameMode != GameMode::ChampionShip) {
        if (model) model->Win(gold);
        if (view) view->Win(gold, GameData::ShowStarCount);
        return;
    }
    // Only the won rounds count: a lost attempt that was revived adds nothing.
    if (model) GameData::EnemyChampionScoreSum += model->EnemyScore();
    // Without a model the round counts as 1, so nothing is unlocked and no stars are stored.
    const int round = model ? model->curRound() : 1;
    // CompetitionFinalWin moves the model on to round 4, so both 3 and 4 stand for the final.
    if (round == 3 || round == 4) {
        const int city = GameData::CurCityID;
        // Winning in city 8 can open city 9, but city 9 opens nothing further. Only a first level
        // still in the Lock state is changed, so a repeated win does not set an opened city back
        // to AnimationShow.
        if (city < kLastCity &&
            PlayerPrefsManager::GetAllLevelState(city + 1, 1) == static_cast<int32_t>(LevelState::Lock)) {
            PlayerPrefsManager::SetAllLevelState(static_cast<int32_t>(LevelState::AnimationShow), city + 1,
                                                 1);
            PlayerPrefsManager::willSale_2_Show(true);
        }
        GameData::ShowStarCount = ChampionStarCount(GameData::EnemyChampionScoreSum);
        // Stored stars only ever rise: with 3 stored, a later win worth 2 leaves the 3.
        if (PlayerPrefsManager::GetLevelStarCountState(city, GameData::Level) < GameData::ShowStarCount)
            PlayerPrefsManager::SetLevelStarCountState(city, GameData::Level, GameData::ShowStarCount);
    }
    if (model) model->Win(gold);
    if (view && model) view->ChampionWin(gold, GameData::ShowStarCount, *model);
}

// The sum runs over all won rounds. Opponents that scored 1, 2 and 2 touches give 5 and so 2
// stars; 3 in total still earns 3 stars, and 6 or more earns 1.
int FightController::ChampionStarCount(int enemyScoreSum) {
    if (enemyScoreSum < 4) return 3;
    if (enemyScoreSum < 6) return 2;
    return 1;
}

void FightController::CompetitionFinalWin(int gold, int StarCount) {
    if (model) model->curRound(4);
    if (view) view->FinalWinButtonShow(gold, StarCount);
}

void FightController::ChampionShipSetUp() {
    ChampionshipUI* bracket = championshipUI;
    if (bracket) {
        bracket->ChampionShipShow();
        bracket->ChampionShipClose(nullptr);
    }
    const auto& table = CSVManager::Instance().CSV_NameDic;
    const int count = static_cast<int>(table.Count());
    for (std::string& name : championShipNames) {
        if (count == 0) break;
        // The upper bound is exclusive, so keys run from 1 to count. Each draw is independent and
        // a name can come up twice. A key without a record logs an error and leaves that name as
        // it was.
        const int key = engine::Random::range(1, count + 1);
        if (const CSV_Name* record = table.Find(key))
            name = record->Name;
        else
            engine::Log::error("FightController: no CSV_Name record " + std::to_string(key));
    }
    if (count == 0)
        engine::Log::error("FightController: the CSV_Name table is empty; the bracket has no names");
    if (view) view->SetEnemyName(championShipNames[0]);
    if (bracket) bracket->SetFirstRoundInfo(championShipNames);
}

void FightController::StartChampion(int round) {
    switch (round) {
    case 1:
        startRoutine(IE_CompetitionStart(false));
        break;
    case 2:
        startRoutine(IE_CompetitionSecondRound());
        break;
    case 3:
        startRoutine(IE_CompetitionThirdRound());
        break;
    default:
        break;
    }
}

// The round is captured by value and later picks the banner in delayBordeShow. Without a bracket
// nothing is registered, and no banner or ready sequence follows from here.
void FightController::RegisterRoundStart(int round) {
    if (!championshipUI) return;
    engine::Ref<FightController> self(this);
    championshipUI->RegiSterGameStartMethod([self, round] {
        FightController* f = self.get();
        if (!f) return;
        f->startRoutine(f->delayBordeShow(round));
        f->UITweenShow(true, 0.f);
    });
}

// Reached from the end of the camera entrance and from StartChampion(1). The view's
// IsRevieFirst(), not the argument, decides whether this is a replay, which opens the bracket
// through the black board.
engine::Routine FightController::IE_CompetitionStart(bool) {
    co_await engine::WaitFrame{};
    if (judegment) judegment->NextMatchReset();
    if (BoutRecorder* recorder = BoutRecorder::Current()) recorder->NextRound();
    if (model) model->curRound(1);
    RegisterRoundStart(1);
    engine::Ref<ChampionshipUI> bracket(championshipUI);
    if (view && view->IsRevieFirst()) {
        BlackBoardColorTween(
            [bracket] {
                if (ChampionshipUI* b = bracket.get()) b->ChampionShipShow();
            },
            {});
    } else {
        // A first attempt opens the bracket at once, without the black board, and resets both
        // fencers directly.
        if (ChampionshipUI* b = bracket.get()) b->ChampionShipShow();
        if (PlayerController* p = player.get()) p->ResetCharactor();
        if (EnemyController* e = enemy.get()) e->ResetCharactor();
    }
}

engine::Routine FightController::IE_CompetitionSecondRound() {
    return NextRound(2);
}

engine::Routine FightController::IE_CompetitionThirdRound() {
    return NextRound(3);
}

// Referee, report and model are moved to the new round one frame after the routine starts. A
// revived round then skips the draw: names, label and clothes stay as they were, and midCall stays
// empty.
engine::Routine FightController::NextRound(int round) {
    co_await engine::WaitFrame{};
    if (judegment) judegment->NextMatchReset();
    if (BoutRecorder* recorder = BoutRecorder::Current()) recorder->NextRound();
    if (model) model->curRound(round);
    if (EnemyController* e = enemy.get()) e->InitiateAIData();
    const bool revived = view && (round == 2 ? view->IsReviveSecond() : view->IsReviveThird());
    engine::Ref<ChampionshipUI> bracket(championshipUI);
    Callback midCall;
    if (!revived) {
        // Position 7 always goes through; the others come from the pairs (3, 4) and (5, 6).
        std::string next;
        if (round == 2) {
            // Bracket positions start at 2 for the first drawn name, hence the - 2 below. Draws of
            // 4, 5 and 7 pick championShipNames[2], [3] and [5]; the first of them becomes the
            // player's next opponent.
            const int ranking_1 = engine::Random::range(3, 5);
            const int ranking_2 = engine::Random::range(5, 7);
            const int ranking_3 = engine::Random::range(7, 8);
            if (ChampionshipUI* b = bracket.get()) b->SetSecondRoundInfo(ranking_1, ranking_2, ranking_3);
            const int rankings[] = {ranking_1, ranking_2, ranking_3};
            for (std::size_t k = 0; k < championShipSecondNames.size(); ++k)
                championShipSecondNames[k] = championShipNames[static_cast<std::size_t>(rankings[k] - 2)];
            next = championShipSecondNames[0];
        } else {
            // Position 2 now belongs to the opponent of round 2, so the finalist is drawn from the
            // other two: 3 gives championShipSecondNames[1], 4 gives [2].
            const int ranking = engine::Random::range(3, 5);
            if (ChampionshipUI* b = bracket.get()) b->SetThirdRoundInfo(ranking);
            championShipThirdNames = championShipSecondNames[static_cast<std::size_t>(ranking - 2)];
            next = championShipThirdNames;
        }
        if (view) view->SetEnemyName(next);
        engine::Ref<EnemyController> opponent(enemy.get());
        // The change of clothes is left to the black board run as its midCall, so that the board
        // hides it; done here, it would show at once.
        midCall = [opponent] {
            if (EnemyController* e = opponent.get()) e->RandomEnemyCloth();
        };
    }
    BlackBoardColorTween(
        [bracket] {
            if (ChampionshipUI* b = bracket.get()) b->ChampionShipShow();
        },
        std::move(midCall));
    RegisterRoundStart(round);
}

engine::Routine FightController::delayBordeShow(int round) {
    co_await engine::WaitSeconds{kBannerDelay};
    if (view) {
        if (round == 1)
            view->InitiateCompetition();
        else if (round == 2)
            view->Competition_2();
        else
            view->Competition_3();
    }
    co_await engine::WaitSeconds{kBannerTime};
    if (view) view->CloseCompetition();
    // The banner has taken 0.5 + 2.0 = 2.5 s by now. Only round 1 without any revive gets the
    // sliding ready banner; a replayed round 1 and the later rounds get the fading one.
    startRoutine(StartGame(round == 1 && (!view || view->RevieTimes() == 0)));
}

// A loss stores no stars, unlocks nothing and leaves the touch sum alone; what follows is up to
// the view.
void FightController::Lose() {
    if (view) view->Lose();
}
