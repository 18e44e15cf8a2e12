/*
 * Drives the fight's on-screen display: names, scores, clock, skill icons, round banners, the fade
 * between exchanges and the result screens. InitiateFightView has to run first, as it looks up the
 * widgets and the flow controller that the other methods use, and InitiateData then fills in the
 * starting values and finds the skill icons. A finished bout ends in Win, Lose or ChampionWin,
 * which choose a panel by game mode or round and tell the bout recorder. The buttons of that panel
 * lead back into this class, to load another scene, start the next championship round or pay for a
 * revival.
 */
#include "bout/FightView.h"

#include "bout/BoutFencer.h"
#include "bout/BoutHooks.h"
#include "bout/BoutRecorder.h"
#include "bout/FightController.h"
#include "bout/FightModel.h"
#include "bout/GameFinishUI.h"
#include "data/CSVManager.h"
#include "data/PlayerPrefsManager.h"
#include "economy/ShopManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/ui/TweenColor.h"
#include "engine/ui/UIEventListener.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISprite.h"
#include "fencing/CameraController.h"
#include "framework/BackListener.h"
#include "framework/GameData.h"
#include "framework/GameManager.h"
#include "framework/MVCName.h"
#include "framework/MVC_MainController.h"
#include "framework/SceneManager.h"
#include "framework/SceneName.h"

#include <map>

namespace {
constexpr float kIconScale = 0.8f;

// The look handler is appended to the button's listeners, so a second call for the same button
// would add a second handler. The background names are shared by all buttons wired here; only the
// label sprite differs.
void WireButtonLook(engine::GameObject& button, engine::UISprite* back, engine::UISprite* label,
                    const std::string& labelPressed, const std::string& labelReleased) {
    engine::Ref<engine::UISprite> backRef(back);
    engine::Ref<engine::UISprite> labelRef(label);
    engine::UIEventListener::get(button).onPress.push_back(
        [backRef, labelRef, labelPressed, labelReleased](engine::GameObject&, bool pressed) {
            if (auto* b = backRef.get()) b->setSpriteName(pressed ? "Down_button2" : "Down_button1");
            if (auto* l = labelRef.get()) l->setSpriteName(pressed ? labelPressed : labelReleased);
        });
}
} // namespace

void FightView::InitiateName() {
    _name = MVCName::FightUI;
}

// A null root is treated like a missing object: one logged error and a null result that callers
// must test.
engine::GameObject* FightView::Find(engine::Transform* root, const std::string& path) const {
    engine::Transform* t = root ? root->find(path) : nullptr;
    if (!t) engine::Log::error("FightView: no HUD object '" + path + "'");
    return t ? &t->gameObject() : nullptr;
}

template <class T> T* FightView::Get(engine::Transform* root, const std::string& path) const {
    engine::GameObject* o = Find(root, path);
    T* c = o ? o->getComponent<T>() : nullptr;
    // Logged only when the object exists, because Find has already reported a missing one; each
    // failed lookup thus gives a single message.
    if (o && !c) engine::Log::error("FightView: HUD object '" + path + "' lacks the expected widget");
    return c;
}

void FightView::InitiateFightView(engine::Transform* UIRoot) {
    // Kept because InitiateData looks up the skill icons below this root later.
    uiRoot_ = UIRoot;
    engine::Transform* own = &transform();
    playerNameLabel = Get<engine::UILabel>(UIRoot, "Upper_Panel/PlayerInfo_Sprite/Name_Label");
    enemyNameLabel = Get<engine::UILabel>(UIRoot, "Upper_Panel/EnemyInfo_Sprite/Name_Label");
    PlayerScoreLabel = Get<engine::UILabel>(UIRoot, "Upper_Panel/PlayerInfo_Sprite/Score_Label");
    EnemyScoreLabel = Get<engine::UILabel>(UIRoot, "Upper_Panel/EnemyInfo_Sprite/Score_Label");
    TimeLabel = Get<engine::UILabel>(UIRoot, "Upper_Panel/Time_Sprite/Time_Label");
    blackBoardTween = Get<engine::TweenColor>(UIRoot, "BlackBoard_Sprite");
    finalRound_Obj = Find(UIRoot, "FinalRound_Sprite");
    normalRound_Obj = Find(UIRoot, "Round_Sprite");
    numSprite = Get<engine::UISprite>(UIRoot, "Round_Sprite/Num_Sprite");
    // The ranking panel is searched below the view's own transform, unlike the widgets above,
    // which hang below the UI root.
    rankingParent = Find(own, "RankingFinish_Sprite");
    rankingContinueBack = Get<engine::UISprite>(own, "RankingFinish_Sprite/Continue_Button");
    rankingContinueFoward = Get<engine::UISprite>(own, "RankingFinish_Sprite/Continue_Button/Sprite");
    rankingHomeBack = Get<engine::UISprite>(own, "RankingFinish_Sprite/Home_Button");
    rankingHomeFoward = Get<engine::UISprite>(own, "RankingFinish_Sprite/Home_Button/Sprite");
    GameManager* manager = GameManager::Instance();
    // FightSceneController::awake stores this camera in the game manager, so it must have run
    // before. Without it the fade still works but does not move the camera back.
    if (engine::GameObject* camera = manager ? manager->myCamera.get() : nullptr)
        cameraController = camera->getComponent<CameraController>();
    gameFinishUISet();
    // The controller is fetched by its base type and then cast, so anything registered under this
    // name that implements BoutFlow will do. Steps that need a real FightController cast again and
    // test the result.
    fightController = dynamic_cast<BoutFlow*>(
        MVC_MainController::Instance().GetController<MVC_Controller>(MVCName::FightUI));
}

// Each handler holds a Ref to the view and tests it, so a click that comes after the view is gone
// does nothing. Handlers are added, not replaced, so this should run once per view.
void FightView::gameFinishUISet() {
    gameFinishUI = GameFinishUI::GetFinishUI(&transform());
    if (!gameFinishUI) return;
    engine::Ref<FightView> self(this);
    gameFinishUI->E_RetryEvent.Add([self] {
        if (FightView* v = self.get()) v->RetryButtonMethod();
    });
    // Only a championship can be revived, so in other modes the revive handler is not attached and
    // no shop is fetched here.
    if (GameData::gameMode == GameMode::ChampionShip) {
        gameFinishUI->E_ChampionshipRevive.Add([self](bool canRevie) {
            if (FightView* v = self.get()) v->ReviveBtnMethod(canRevie);
        });
        shop = ShopManager::GetShopManager(&transform());
    }
    // After the first bout the Next button only leads back; otherwise it starts the next round.
    gameFinishUI->E_NextButtonMethod.Add([self] {
        FightView* v = self.get();
        if (!v) return;
        if (PlayerPrefsManager::NewbieGuide_2())
            v->BackToMenu();
        else
            v->NextChampionship();
    });
}

void FightView::InitiateData(GameMode gameMode) {
    // Writes the labels directly and leaves the model untouched, so no score event is raised.
    UpdateScore(0, 0);
    switch (gameMode) {
    case GameMode::AttackOnce:
    case GameMode::Ranking:
        UpdateTime(GameData::AttackOnceLength);
        break;
    case GameMode::Time:
        UpdateTime(GameData::TimeLength);
        break;
    case GameMode::Regular:
    case GameMode::ChampionShip:
        UpdateTime(GameData::RegularLength);
        break;
    }
    // SetPlayerControllPanelSprite skips null icons, so it has an effect only after these three
    // lookups.
    AttackSprite = Get<engine::UISprite>(uiRoot_, "Player_Control_Panel/Attack_Button/Sprite");
    SkillSprite = Get<engine::UISprite>(uiRoot_, "Player_Control_Panel/Skill_Button/Sprite");
    BlockSprite = Get<engine::UISprite>(uiRoot_, "Player_Control_Panel/Block_Button/Sprite");
}

void FightView::UpdateScore(int playerScore, int enemyScore) {
    if (PlayerScoreLabel) PlayerScoreLabel->setText(std::to_string(playerScore));
    if (EnemyScoreLabel) EnemyScoreLabel->setText(std::to_string(enemyScore));
}

// For example, 75 gives "1 : 15" and 65 gives "1 : 05", the zero being added for seconds up to 9.
// Minutes are not split into hours, so 3600 gives "60 : 00". The time is expected to be zero or
// more.
std::string FightView::TimeText(int remainingTime) {
    const int minutes = remainingTime / 60;
    const int seconds = remainingTime % 60;
    return std::to_string(minutes) + " : " + (seconds <= 9 ? "0" : "") + std::to_string(seconds);
}

void FightView::UpdateTime(int remainingTime) {
    if (TimeLabel) TimeLabel->setText(TimeText(remainingTime));
}

std::string FightView::SpriteNameGet(const std::string& skillName) {
    static const std::map<std::string, std::string> icons = {
        {"AttackSmall", "tuci"},
        {"AttackBig", "tuciciji"},
        {"AttackTwice", "shuangciji"},
        {"AttackTwice_Slow", "shuangpi"},
        {"LightAttack", "diantou"},
        {"BrokenAttack", "pofang"},
        {"Retreat", "houtiao"},
        {"Block", "fangyu"},
        {"Block_Reactive", "gedangfanji"},
        {"Evade_Reactive", "gedangfanji2"},
    };
    // An unknown or empty skill name gets "tuci", the same icon as AttackSmall, so the button is
    // not left without a picture.
    auto it = icons.find(skillName);
    return it == icons.end() ? "tuci" : it->second;
}

void FightView::SetPlayerControllPanelSprite() {
    // The order ties the stored skills to the buttons: skill 1 is the attack button, skill 2 the
    // skill button and skill 3 the block button.
    const std::pair<engine::UISprite*, std::string> icons[] = {
        {AttackSprite, PlayerPrefsManager::Skill_1_Name()},
        {SkillSprite, PlayerPrefsManager::Skill_2_Name()},
        {BlockSprite, PlayerPrefsManager::Skill_3_Name()},
    };
    for (const auto& [sprite, skill] : icons) {
        if (!sprite) continue;
        sprite->setSpriteName(SpriteNameGet(skill));
        // The sprite name has to be set first, because the pixel size is taken from the current
        // sprite. The scale then shrinks the result: an icon 100 pixels wide shows at 80.
        sprite->makePixelPerfect();
        sprite->transform().setLocalScale(glm::vec3(kIconScale));
    }
}

void FightView::SetEnemyName(const std::string& name) {
    if (enemyNameLabel) enemyNameLabel->setText(name);
}

void FightView::UpdateNameLabel() {
    if (playerNameLabel) playerNameLabel->setText(PlayerPrefsManager::PlayerName());
    const auto& names = CSVManager::Instance().CSV_NameDic;
    const int count = static_cast<int>(names.Count());
    if (count == 0) {
        engine::Log::error("FightView: the CSV_Name table is empty; the opponent keeps its name");
        return;
    }
    // The draw relies on records being numbered from 1 without gaps. A number with no record is
    // logged and the opponent's label stays as it was.
    const int key = engine::Random::range(1, count + 1);
    if (const CSV_Name* record = names.Find(key))
        SetEnemyName(record->Name);
    else
        engine::Log::error("FightView: no CSV_Name record " + std::to_string(key));
}

// Plays the board forward, resets camera and fencers at the turning point, then plays it back. The
// fencers and callbacks are taken by value so that they stay alive in the coroutine while it
// waits.
engine::Routine FightView::blackBoardFlicker(std::shared_ptr<BoutFencer> player,
                                             std::shared_ptr<BoutFencer> enemy, BoutFlow::Callback callBack,
                                             BoutFlow::Callback midCall) {
    engine::Ref<engine::TweenColor> board(blackBoardTween);
    // Without a board the routine ends here: nothing is reset and neither callback runs.
    if (!board) co_return;
    // Drops the callback left by an earlier flicker, which would otherwise fire at the end of this
    // forward run.
    board->clearOnFinished();
    board->playForward();
    // Waits for the whole forward run, so that the jump back to the starting positions happens
    // behind the finished board.
    co_await engine::WaitSeconds{board->duration};
    if (cameraController) cameraController->ResetCameraPosition();
    if (player) player->ResetCharactor();
    if (enemy) enemy->ResetCharactor();
    if (midCall) midCall();
    // The board is tested again because it may have been destroyed during the wait or by midCall.
    if (!board) co_return;
    // Set only now, so that it fires when the board has played back and not at the end of the
    // forward run.
    if (callBack) board->setOnFinished(callBack);
    board->playReverse();
}

// The rank shown is read from the stored preferences, so after a win FightModel::Win must already
// have saved the new one. The button handlers are appended, so this is meant to run once per
// scene.
void FightView::RankingResultShow(bool isWin, int GemValue) {
    if (!rankingParent) return;
    rankingParent->setActive(true);
    engine::Transform& panel = rankingParent->transform();
    if (engine::Transform* t = panel.find("Result_Sprite"))
        if (auto* s = t->gameObject().getComponent<engine::UISprite>())
            s->setSpriteName(isWin ? "you-win" : "you-lose");
    if (engine::Transform* t = panel.find("Reward_Label/Value_Label"))
        if (auto* l = t->gameObject().getComponent<engine::UILabel>()) l->setText(std::to_string(GemValue));
    if (engine::Transform* t = panel.find("Rank_Label/Ranking"))
        if (auto* l = t->gameObject().getComponent<engine::UILabel>())
            l->setText(std::to_string(PlayerPrefsManager::playerRanking()));
    if (rankingContinueBack) {
        engine::GameObject& button = rankingContinueBack->gameObject();
        WireButtonLook(button, rankingContinueBack, rankingContinueFoward, "continue2", "continue");
        engine::UIEventListener::get(button).onClick.push_back([](engine::GameObject&) {
            // Has to be set before the scene is loaded, as it is all that sets Continue apart from
            // Home: both load the main menu.
            GameData::isShowArena = true;
            SceneManager::Instance().LoadScene(SceneName::MainMenuScene);
        });
    }
    if (rankingHomeBack) {
        engine::GameObject& button = rankingHomeBack->gameObject();
        WireButtonLook(button, rankingHomeBack, rankingHomeFoward, "home2", "home");
        engine::UIEventListener::get(button).onClick.push_back(
            [](engine::GameObject&) { SceneManager::Instance().LoadScene(SceneName::MainMenuScene); });
    }
    BoutHooks::Call(BoutHooks::MySmallAdsCountShow);
    BoutHooks::Call(BoutHooks::ShowFeatureView);
    // Gives the back action the same effect as the Home button while this panel is up.
    BackListener::PushBackMethod([] { SceneManager::Instance().LoadScene(SceneName::MainMenuScene); });
}

void FightView::Win(int currency, int StarCount) {
    if (GameData::gameMode == GameMode::Ranking) {
        RankingResultShow(true, currency);
    } else if (gameFinishUI) {
        // Result, cash and stars are handed over before the panel opens, so it does not appear
        // with old values.
        gameFinishUI->NormalResultSet(true);
        gameFinishUI->normalWinCash = currency;
        gameFinishUI->StarCountShow(StarCount);
        gameFinishUI->NormalPanelShow(true);
    } else {
        engine::Log::error("FightView: no result screen to show a won bout");
    }
    // Told even when no panel could be shown, so the run report still has the result.
    if (BoutRecorder* recorder = BoutRecorder::Current()) recorder->ResultShown(true, StarCount, currency);
}

void FightView::Lose() {
    // Revival is offered only while none has been used in this view: the first loss shows the
    // button, and a loss after a revival hides it.
    if (GameData::gameMode == GameMode::ChampionShip && gameFinishUI)
        gameFinishUI->RevieButtonShow(_revieTimes == 0);
    if (GameData::gameMode == GameMode::Ranking) {
        RankingResultShow(false, 0);
    } else if (gameFinishUI) {
        gameFinishUI->NormalResultSet(false);
        gameFinishUI->normalWinCash = 0;
        gameFinishUI->StarCountShow(0);
        gameFinishUI->NormalPanelShow(true);
    } else {
        engine::Log::error("FightView: no result screen to show a lost bout");
    }
    if (BoutRecorder* recorder = BoutRecorder::Current()) recorder->ResultShown(false, 0, 0);
}

void FightView::RetryButtonMethod() {
    SceneManager::Instance().LoadScene(SceneName::FightingScene);
}

void FightView::BackToMenu() {
    SceneManager::Instance().LoadScene(SceneName::GameMenuScene);
}

// Rounds 1 and 2 only open the panel between rounds and are recorded with 0 stars and 0 gold,
// whatever was passed in. Any other round counts as the final, where gold and stars are passed on.
void FightView::ChampionWin(int gold, int StarCount, const FightModel& model) {
    const int round = model.curRound();
    if (round == 1 || round == 2) {
        if (gameFinishUI) gameFinishUI->ChampionShipPanelShow(true, round);
        if (BoutRecorder* recorder = BoutRecorder::Current()) recorder->ResultShown(true, 0, 0);
        return;
    }
    // The controller gets the first say in how the final's win is presented; without a
    // FightController the result screen opens directly.
    if (auto* controller = dynamic_cast<FightController*>(fightController))
        controller->CompetitionFinalWin(gold, StarCount);
    else
        FinalWinButtonShow(gold, StarCount);
}

void FightView::FinalWinButtonShow(int gold, int StarCount) {
    if (gameFinishUI) {
        gameFinishUI->NormalResultSet(true);
        gameFinishUI->normalWinCash = gold;
        gameFinishUI->StarCountShow(StarCount);
        // Opening the panel switches all its buttons on: home alone is set after it.
        gameFinishUI->NormalPanelShow(true);
        gameFinishUI->HomeButtonShow(true);
    } else {
        engine::Log::error("FightView: no result screen to show the championship's win");
    }
    if (BoutRecorder* recorder = BoutRecorder::Current()) recorder->ResultShown(true, StarCount, gold);
}

void FightView::NextChampionship() {
    if (auto model = MVC_MainController::Instance().GetModel<FightModel>(MVCName::FightUI)) {
        // Each setter raises the score event, so after a 3 to 1 round listeners first get 3 and 0,
        // then 0 and 0.
        model->EnemyScore(0);
        model->PlayerScore(0);
        auto* controller = dynamic_cast<FightController*>(fightController);
        // The else keeps one click to one new round, even if starting a round changes curRound. In
        // round 3 or later no round is started and only the panel closes.
        if (controller && model->curRound() == 2)
            controller->StartChampion(3);
        else if (controller && model->curRound() == 1)
            controller->StartChampion(2);
    }
    if (gameFinishUI) gameFinishUI->NormalPanelShow(false);
}

// Declining the offer ends the championship and returns to the game menu.
void FightView::ReviveBtnMethod(bool canRevie) {
    if (!canRevie) {
        SceneManager::Instance().LoadScene(SceneName::GameMenuScene);
        return;
    }
    // Holding exactly the price is enough and leaves 0 diamonds.
    if (PlayerPrefsManager::Diamond() < kRevivePrice) {
        // Too few diamonds: the shop offers them; the offer stays open behind it.
        if (shop) shop->SetSkipPanel(true, false, true);
        return;
    }
    // The price is taken and saved before the round restarts, so leaving during the replay does
    // not give the diamonds back.
    PlayerPrefsManager::AddDiamond(-kRevivePrice);
    PlayerPrefsManager::SaveProgress();
    RevivePlayer();
}

void FightView::RevivePlayer() {
    BoutHooks::Call(BoutHooks::HideFeatureView);
    // The whole result screen goes, the revive offer with it, so that the next result
    // opens only its own face.
    if (gameFinishUI) gameFinishUI->ChampionShipPanelShow(false, 0);
    auto model = MVC_MainController::Instance().GetModel<FightModel>(MVCName::FightUI);
    if (model) {
        model->EnemyScore(0);
        model->PlayerScore(0);
    }
    // The round that was lost is played again from 0 to 0; the championship does not go back to
    // its start. Round 1 is the fallback when there is no model.
    const int round = model ? model->curRound() : 1;
    if (auto* controller = dynamic_cast<FightController*>(fightController)) controller->StartChampion(round);
    // One flag per round, read by IsRoundRevived, while the counter below is what stops a second
    // offer in Lose.
    if (round == 1) isRevieFirsrt = true;
    if (round == 2) isReviveSecond = true;
    if (round == 3) isReviveThird = true;
    _revieTimes += 1;
    BackListener::RemoveTopMethod();
}

// Round 4 stands for a final already won, so it shares the flag of round 3; a revival in the final
// still counts after the round number has moved on.
bool FightView::IsRoundRevived(int round) const {
    return (round == 1 && isRevieFirsrt) || (round == 2 && isReviveSecond) || (round >= 3 && isReviveThird);
}

// The final has its own banner and ignores the number, which is why Competition_3 can pass null.
// For other rounds it must name a real sprite.
void FightView::ShowRoundBanner(bool isFinal, const char* number) {
    if (isFinal) {
        if (finalRound_Obj) finalRound_Obj->setActive(true);
        return;
    }
    if (normalRound_Obj) normalRound_Obj->setActive(true);
    if (numSprite) numSprite->setSpriteName(number);
}

void FightView::InitiateCompetition() {
    ShowRoundBanner(false, "round_1");
}

void FightView::Competition_2() {
    ShowRoundBanner(false, "round_2");
}

void FightView::Competition_3() {
    ShowRoundBanner(true, nullptr);
}

// Hides both banners, so the caller need not know which one was shown.
void FightView::CloseCompetition() {
    if (normalRound_Obj) normalRound_Obj->setActive(false);
    if (finalRound_Obj) finalRound_Obj->setActive(false);
}
