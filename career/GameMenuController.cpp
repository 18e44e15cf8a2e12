/*
 * Runs the career map: it shows one city at a time with six level buttons, three chests and a star
 * count, and leads on to the level information, the equipment screen and the shop. On start it
 * finds its scene objects, then decides on the rating panel and the forced guide, and only then
 * draws a city, because those two steps set flags that the drawing reads. ChangeCity is the common
 * redraw path, working from the progress held by PlayerPrefsManager. In GameData, CurCityID is the
 * city on view, while SelectCity and Level name the chosen level. Clicks are gated by
 * canClickLevelAndChest and isForceGuideNow, and onDestroy removes the handlers added to events.
 */
#include "career/GameMenuController.h"

#include "career/GameMenuModel.h"
#include "career/GameMenuView.h"
#include "career/InfomationUI.h"
#include "career/NewsController.h"
#include "data/CSVManager.h"
#include "data/CSV_City.h"
#include "data/CSV_Equipment.h"
#include "data/PlayerPrefsManager.h"
#include "framework/AudioManager.h"
#include "framework/BackListener.h"
#include "framework/CityName.h"
#include "framework/GameData.h"
#include "framework/GuideState.h"
#include "framework/LevelState.h"
#include "framework/MVCName.h"
#include "framework/MVC_MainController.h"
#include "framework/SceneManager.h"
#include "framework/SceneName.h"
#include "platform/MyFlurry.h"
#include "platform/Platform.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/prefs/Prefs.h"
#include "engine/resources/Resources.h"
#include "engine/ui/TweenAlpha.h"
#include "engine/ui/TweenPosition.h"
#include "engine/ui/UIBoxCollider.h"
#include "engine/ui/UIEventListener.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISprite.h"

#include <sstream>

namespace {
// Where the rating panel lies, below the map; the interface camera is moved onto it.
const glm::vec3 kRatePanelPosition{0.f, -5000.f, 0.f};
// Seconds a locked chest's description stays up.
constexpr float kBubbleSeconds = 1.5f;

// Sets the flag on each object of the subtree, so showing a parent also switches on children that
// had been hidden one by one. Callers that want such a child hidden must hide it again afterwards,
// as ForceGuideControll does. A null object is ignored.
void SetActiveWithChildren(engine::GameObject* object, bool active) {
    if (!object) return;
    object->setActive(active);
    for (engine::Transform* child : object->transform().children())
        SetActiveWithChildren(&child->gameObject(), active);
}

// Sets the name first, because the pixel-perfect sizing has to work from the new image. A null
// sprite is ignored, so callers can pass optional parts unchecked.
void ShowSprite(engine::UISprite* sprite, const std::string& name) {
    if (!sprite) return;
    sprite->setSpriteName(name);
    sprite->makePixelPerfect();
}

// Prints up to nine significant digits and drops trailing zeros: 500.f gives "500" and 2.5f gives
// "2.5". From 1e9 upwards the stream changes to exponent form.
std::string ShortestText(float value) {
    std::ostringstream out;
    out.precision(9);
    out << value;
    return out.str();
}

// Stays silent when there is no audio manager, so game logic can call it without a check.
void PlaySound(const std::string& clip) {
    if (AudioManager* audio = AudioManager::Instance()) audio->PlaySoundEffect(clip);
}

bool IsState(int city, int level, LevelState state) {
    return PlayerPrefsManager::GetAllLevelState(city, level) == static_cast<int>(state);
}

// The guide states are stored as plain integers, so the comparison is made on the enum's numeric
// value.
bool GuideIs(std::int32_t value, GuideState state) {
    return value == static_cast<std::int32_t>(state);
}

// Passes a null object through as a null component, which lets a findChild result be fed in
// directly.
template <class T> T* ComponentAt(engine::GameObject* object) {
    return object ? object->getComponent<T>() : nullptr;
}
} // namespace

// --- levelBtn ---------------------------------------------------------------------------

GameMenuController::levelBtn::levelBtn(engine::Transform* button) {
    // Leaves the entry without an object when the scene lacks the button; the methods below test
    // their parts for null, so such an entry can still be called.
    if (!button) return;
    ButtonObj = &button->gameObject();
    buttonTrans = button;
    const std::string& name = ButtonObj->name();
    const auto cut = name.find('_');
    if (cut != std::string::npos) {
        // Takes the text between the first underscore and the next one, or the end of the name.
        // "Level_3" has its first underscore at 5, so the text starts at 6 and gives "3";
        // "Level_3_x" has the next one at 7, and 7 - 5 - 1 = 1 character is again "3". With no
        // second underscore the length is huge and substr clamps it.
        const std::string number = name.substr(cut + 1, name.find('_', cut + 1) - cut - 1);
        try {
            level = std::stoi(number);
        } catch (const std::exception&) {
            // Text that is no number, or one too big for an int, counts as level 0, which
            // LevelBtnMethods rejects as outside 1 to 6.
            level = 0;
        }
    }
    buttonSprite = ButtonObj->getComponent<engine::UISprite>();
    collider = ButtonObj->getComponent<engine::UIBoxCollider>();
    tweenAlpha = ButtonObj->getComponent<engine::TweenAlpha>();
    citySprite = ComponentAt<engine::UISprite>(ButtonObj->findChild("Level_Sprite/City"));
    levelSprite = ComponentAt<engine::UISprite>(ButtonObj->findChild("Level_Sprite/LevelValue"));
    for (int k = 1; k <= 3; ++k)
        stars_Sprites[static_cast<std::size_t>(k - 1)] =
            ComponentAt<engine::UISprite>(ButtonObj->findChild("Star_" + std::to_string(k)));
    // Must come after the number is parsed, since the level decides the mode and the mode decides
    // the icon. SetButtonState and IconChangeFinish both rely on this name.
    targetSpriteName = LevelSpriteName(level);
    if (!buttonSprite || !collider || !tweenAlpha)
        engine::Log::error("GameMenuController: level button '" + name +
                           "' needs a sprite, a collider and an alpha tween");
}

void GameMenuController::levelBtn::SetLevelCount(int City, int Level) {
    ShowSprite(citySprite, "level_" + std::to_string(City));
    ShowSprite(levelSprite, "level_" + std::to_string(Level));
    if (citySprite) {
        glm::vec3 p = citySprite->transform().localPosition();
        // Keeps x but overwrites y and z, so the result does not depend on which city was shown
        // before: y is -1 for city 8 and 0 for the others.
        citySprite->transform().setLocalPosition(glm::vec3(p.x, City == 8 ? -1.f : 0.f, 0.f));
    }
}

void GameMenuController::levelBtn::SetButtonState(bool canPress) {
    if (tweenAlpha && tweenAlpha->isPlaying()) {
        // Cuts an unlock animation short.
        tweenAlpha->resetToBeginning();
        // The tween may have left the icon partly faded, so full white with full alpha is restored
        // before the new icon is set.
        if (buttonSprite) buttonSprite->setColor(glm::vec4(1.f));
    }
    // The collider decides whether the button takes clicks, and the locked look is the same icon
    // name with "_2" added. Both are set together so that look and behaviour agree.
    if (collider) collider->setEnabled(canPress);
    ShowSprite(buttonSprite, canPress ? targetSpriteName : targetSpriteName + "_2");
}

// With no stars the three sprites are hidden. Otherwise they are all shown, earned ones first: a
// count of 2 gives "Star_1" for k = 0 and 1 and "Star_2" for k = 2.
void GameMenuController::levelBtn::ChangeStarCount(int starCount) {
    for (std::size_t k = 0; k < 3; ++k) {
        engine::UISprite* star = stars_Sprites[k];
        if (!star) continue;
        star->gameObject().setActive(starCount > 0);
        if (starCount > 0) ShowSprite(star, static_cast<int>(k) < starCount ? "Star_1" : "Star_2");
    }
}

void GameMenuController::levelBtn::SelectThisButton(engine::GameObject* ring) const {
    if (!ring || !buttonTrans) return;
    // A local position can be copied as it is because the ring and the level buttons share the
    // parent LevelButton_Parent.
    ring->transform().setLocalPosition(buttonTrans->localPosition());
    ring->setActive(true);
}

// First half of the unlock animation. When the tween ends, the listener added in InitiateData
// calls IconChangeFinish, which swaps the icon and plays the tween back.
void GameMenuController::levelBtn::IconChange() {
    if (tweenAlpha) tweenAlpha->playForward();
}

void GameMenuController::levelBtn::IconChangeFinish() {
    // The tween reports its end after the backward run too. By then the icon already has the
    // target name, so this test stops the animation from starting over.
    if (!buttonSprite || buttonSprite->spriteName() == targetSpriteName) return;
    ShowSprite(buttonSprite, targetSpriteName);
    if (tweenAlpha) tweenAlpha->playReverse();
    // The button takes clicks from the moment the unlocked icon is set, without waiting for the
    // backward run to end.
    if (collider) collider->setEnabled(true);
}

// --- the map ----------------------------------------------------------------------------

GameMode GameMenuController::GameModeCommit(int level) {
    // The mode follows from the level number alone and is the same in each city: 2, 4 and 6 are
    // special, and 1, 3, 5 or any number outside the range is regular.
    switch (level) {
    case 2:
        return GameMode::Time;
    case 4:
        return GameMode::AttackOnce;
    case 6:
        return GameMode::ChampionShip;
    default:
        return GameMode::Regular;
    }
}

const char* GameMenuController::LevelSpriteName(int level) {
    switch (GameModeCommit(level)) {
    case GameMode::Time:
        return levelBtn::timeSpriteName;
    case GameMode::AttackOnce:
        return levelBtn::attackOnceSpriteName;
    case GameMode::ChampionShip:
        return levelBtn::championshipSpriteName;
    default:
        return levelBtn::RegularSpriteName;
    }
}

bool GameMenuController::EquipmentAvailable() {
    // Asks the engine's scene list, so the equipment button and its guide appear only where the
    // scene can be loaded.
    return engine::Engine::instance().scenes().has(SceneName::EquipmentScene);
}

bool GameMenuController::ShopAvailable() {
    // Needs both the hook that opens the shop and the shop's prefab; either one missing keeps the
    // shop buttons hidden.
    return ShowShopType && engine::Resources::current().resolve("Prefabs/Shop_Parent", {".json"}).has_value();
}

GameMenuController::GameMenuController() = default;
GameMenuController::~GameMenuController() = default;

void GameMenuController::InitiateName() {
    _name = MVCName::GameMenu;
}

void GameMenuController::UseMVC() {
    // The model and view set here are used by InitiateData, InitiateUI and ChangeCity, so this has
    // to run before start goes on to them. Those users test for null and carry on without them.
    MVC_MainController& registry = MVC_MainController::Instance();
    registry.RegisterController<GameMenuController>(&gameObject());
    model = registry.RegisterModel<GameMenuModel>();
    view = registry.RegisterView<GameMenuView>(&gameObject());
}

engine::GameObject* GameMenuController::Find(const std::string& path) const {
    // For objects the map is expected to have: a missing one is logged and returned as null, and
    // loading continues. Optional objects are looked up with findChild directly, which adds no
    // error here.
    engine::GameObject* found = gameObject().findChild(path);
    if (!found) engine::Log::error("GameMenuController: the map has no '" + path + "'");
    return found;
}

template <class T> T* GameMenuController::Part(const std::string& path) const {
    engine::GameObject* object = Find(path);
    T* part = object ? object->getComponent<T>() : nullptr;
    // Logged only when the object exists, since Find has already reported a missing one.
    if (object && !part) engine::Log::error("GameMenuController: '" + path + "' lacks a component it needs");
    return part;
}

// The order matters. InitiateData finds the objects that the later steps use; ShowRatePanel and
// ForceGuideControll settle isFightOpen, which InitiateUI reads to decide whether to draw the
// city; the listeners come after that.
void GameMenuController::start() {
    MVC_Controller::start();
    engine::Ref<GameMenuController> self(this);
    // The handler keeps a Ref and tests it at call time, so a back key pressed after the map is
    // gone does nothing. The other callbacks in this class follow the same pattern.
    BackListener::ChangeBaseBack([self] {
        if (GameMenuController* map = self.get()) map->NormalBackMethod(nullptr);
    });
    if (AudioManager* audio = AudioManager::Instance()) audio->SetBgm("BGM_America");
    InitiateData();
    if (view) view->InitiateData(&transform(), news.get(), this);
    ShowRatePanel();
    ForceGuideControll();
    InitiateUI();
    LevelControll(isFightOpen);
    RegisterAllOfButton();
    RegisterShopManagerEvent();
    // While the rating panel is still to be answered the feature view stays back;
    // RateCloseButtonMethod shows it later.
    if (PlayerPrefsManager::hasRate()) Platform::ShowFeatureView();
    UpdateEquipmentReminderState();
}

void GameMenuController::InitiateData() {
    // The map opens on the furthest city the model reports, or on city 1 without a model. Both ids
    // start equal, so the first drawing also places the ring.
    GameData::CurCityID = model ? model->MaxCityID() : 1;
    GameData::SelectCity = GameData::CurCityID;
    GameData::curCityName = std::string(CityNameText(GameData::CurCityID));
    news = std::make_unique<NewsController>();

    cityChangeMenu = Find("CityChangeMenu");
    leftButton = Find("CityChangeMenu/Left_Button");
    rightButton = Find("CityChangeMenu/Right_Button");
    starValueLabel = Part<engine::UILabel>("CityChangeMenu/StarCountSum_Sprite/StarCountSum_Label");
    for (std::size_t i = 0; i < 3; ++i) {
        const std::string chest = "CityChangeMenu/Chest_" + std::to_string(i);
        chestObjs_[i] = Find(chest);
        chestSprites[i] = Part<engine::UISprite>(chest);
        chestPostions[i] = Part<engine::TweenPosition>(chest);
        chestDescriptionTweens[i] = Part<engine::TweenAlpha>(chest + "/Description_Sprite");
        chestValueLabels[i] = Part<engine::UILabel>(chest + "/Description_Sprite/Diamond_Label");
    }
    selectTorus = Find("CityChangeMenu/LevelButton_Parent/ButtonSelected_Sprite");
    for (int level = 1; level <= 6; ++level) {
        engine::GameObject* button = Find("CityChangeMenu/LevelButton_Parent/Level_" + std::to_string(level));
        // A missing button gives an empty entry, which keeps index level - 1 valid for all six
        // levels.
        levelButtons[static_cast<std::size_t>(level - 1)] = levelBtn(button ? &button->transform() : nullptr);
    }
    for (std::size_t i = 0; i < levelButtons.size(); ++i) {
        if (engine::TweenAlpha* tween = levelButtons[i].tweenAlpha) {
            engine::Ref<GameMenuController> self(this);
            // Captures the index and not a pointer to the entry, so the entry is looked up in
            // levelButtons when the tween ends, and only if the map still exists.
            tween->addOnFinished([self, i] {
                if (GameMenuController* map = self.get()) map->levelButtons[i].IconChangeFinish();
            });
        }
    }
    if (engine::GameObject* camera = Find("Camera")) cur_uiCamera = &camera->transform();
    equipParent_ = Find("Equip_Parent");
    equipmentButtonSprite = Part<engine::UISprite>("Equip_Parent/Equipment_Button");
    equipmentSprite = Part<engine::UISprite>("Equip_Parent/Equipment_Button/Equipment_Sprite");
    equipBtnReminder = Find("Equip_Parent/Equipment_Button/Reminder");
    if (engine::GameObject* guide = Find("Guide_Panel")) guidePanelTrans = &guide->transform();
    equipmentArrow = Find("Guide_Panel/Equipment_Arrow");
    chestArrow = Find("Guide_Panel/Chest_Arrow");
    // Looked up without Find because the guide's button is optional; ForceGuideControll tests it
    // before use.
    guideEquipButton = gameObject().findChild("Guide_Panel/GuideEquip_Button");
    guideEquipBack = ComponentAt<engine::UISprite>(guideEquipButton);
    guideEquipFoward = ComponentAt<engine::UISprite>(
        guideEquipButton ? guideEquipButton->findChild("Equipment_Sprite") : nullptr);
    backObj = Find("UpperUI");
    backButtonMain = Find("UpperUI/Back_Button");
    dataShow_ = Find("UpperUI/DataShow");
    shopButtons_[0] = Find("UpperUI/DataShow/GemToShop_Button");
    shopButtons_[1] = Find("UpperUI/DataShow/CashToShop_Button");
    infoObj = Find("Information_Sprite");
    infomationUI = ComponentAt<InfomationUI>(infoObj);
    if (infoObj && !infomationUI)
        engine::Log::error("GameMenuController: 'Information_Sprite' has no InfomationUI");
    rateObj_ = Find("RateBackGround_Sprite");
    if (engine::GameObject* newsLabel = Find("News_Panel/News_Label")) newsTrans = &newsLabel->transform();

    // The reward pop-up belongs to the shop's side of the game: made when it exists.
    rewardPopUp = gameObject().findChild("RewardPopUp");
    if (!rewardPopUp && engine::Resources::current().resolve("Prefabs/RewardPopUp", {".json"})) {
        if (auto tpl = engine::Resources::current().loadTemplate("RewardPopUp")) {
            rewardPopUp = tpl->instantiate(&transform());
            if (rewardPopUp) {
                rewardPopUp->setName("RewardPopUp");
                // Hidden straight after it is made; ChestClick hands it to RewardPanelShow when a
                // chest pays out.
                SetActiveWithChildren(rewardPopUp, false);
            }
        }
    }

    if (infomationUI) {
        engine::Ref<GameMenuController> self(this);
        // The token is kept so that onDestroy can take the handler off again. The city and level
        // passed here have no effect, because LevelInfoShow ignores them when hiding.
        infoHandler_ = infomationUI->Event_CloseButton.Add([self] {
            if (GameMenuController* map = self.get()) map->LevelInfoShow(false, 1, 1);
        });
    }
    // Points into the table held by CSVManager and is not owned here. UpdateEquipmentReminderState
    // does nothing while it is null.
    equipDic = &CSVManager::Instance().CSV_EquipmentDic;
}

void GameMenuController::InitiateUI() {
    if (view) {
        view->ChangeGold(PlayerPrefsManager::Gold());
        view->ChangeDiamond(PlayerPrefsManager::Diamond());
        // The view's own copies are set to the same amounts as the labels, so both start from the
        // saved balance.
        view->curCash = PlayerPrefsManager::Gold();
        view->curDiamond = PlayerPrefsManager::Diamond();
    }
    int open = 0;
    // Counts the levels from 1 upwards until the first locked one. With levels 1 to 3 unlocked and
    // 4 locked, open ends at 3 and the ring goes to level 3; with level 1 locked it stays 0 and
    // the maximum below raises it to 1.
    while (open < 6 && !IsState(GameData::CurCityID, open + 1, LevelState::Lock))
        ++open;
    GameData::Level = std::max(1, open);
    // Must follow the setting of GameData::Level, because ChangeCity places the ring from it.
    // While the rating panel is up the flag is normally false, and the city is drawn when the
    // panel closes.
    if (isFightOpen) ChangeCity(GameData::CurCityID, true, true);
    CalculateStarSumCount();
    if (Platform::IsAdsFree() || !Platform::CheckNetworkAccess()) {
        // No advertising area will show: the map takes its room.
        if (cityChangeMenu) cityChangeMenu->transform().setLocalPosition(glm::vec3(0.f, -10.f, 0.f));
        if (engine::GameObject* newsPanel = gameObject().findChild("News_Panel"))
            newsPanel->transform().setLocalPosition(glm::vec3(0.f, 100.f, 0.f));
    }
}

void GameMenuController::LevelControll(bool isShow) {
    // Opens the map once: after the first opening the flag makes further calls return here. If
    // InitiateUI has drawn the city already, closing the rating panel does not draw it again.
    if (!isShow || isFightOpen) return;
    isFightOpen = true;
    ChangeCity(GameData::SelectCity, false, true);
}

void GameMenuController::ChangeCity(int cityID, bool isLeft, bool isUpdate) {
    int city = cityID;
    // With isUpdate the given city is redrawn and isLeft is ignored; otherwise the page moves one
    // city. From city 3, left gives 2 and right gives 4.
    if (!isUpdate) city = isLeft ? cityID - 1 : cityID + 1;
    // Returns before any shared state is touched, so a step from city 1 to 0 or from 9 to 10
    // leaves the current page as it was.
    if (city < 1 || city > 9) return; // the arrows are hidden at the ends
    GameData::CurCityID = city;
    GameData::curCityName = std::string(CityNameText(city));

    const std::string music = CityMusicName(static_cast<CityName>(city));
    if (AudioManager* audio = AudioManager::Instance()) {
        auto playing = audio->curBgm();
        // The playing clip's name may carry a folder, so a name ending in "/" plus the music name
        // also counts as the same. This keeps the track from restarting when the city is redrawn.
        const bool same = playing && (playing->name() == music || playing->name().ends_with("/" + music));
        if (!same) audio->SetBgm(music);
    }
    if (view) {
        view->BackGroundShow(city);
        view->ChangeCity(city);
        view->showNews = true;
    }
    SetChestAndStarState(city);
    // 7 is outside the levels 1 to 6, so SelectTorusShow hides the ring unless the city on view is
    // the one holding the chosen level.
    int mark = 7;
    if (isFightOpen) {
        UpdateButtonsState(city);
        // Skipped during a forced guide, because hiding the information also sets
        // canClickLevelAndChest and would unblock the map that ForceGuideControll has just
        // blocked.
        if (!isForceGuideNow) LevelInfoShow(false, 1, 1);
        if (city == GameData::SelectCity) mark = GameData::Level;
    }
    SelectTorusShow(mark);
    if (leftButton) leftButton->setActive(city != 1);
    if (rightButton) rightButton->setActive(city != 9);
}

void GameMenuController::UpdateButtonsState(int cityID) {
    // Level states come from GameData::CurCityID and stars from the parameter, so the two must be
    // the same city. ChangeCity assigns CurCityID before it calls this.
    const int city = GameData::CurCityID;
    for (int level = 1; level <= 6; ++level) {
        levelBtn& button = levelButtons[static_cast<std::size_t>(level - 1)];
        button.SetLevelCount(city, level);
        const int state = PlayerPrefsManager::GetAllLevelState(city, level);
        if (state == static_cast<int>(LevelState::Challenged)) {
            button.SetButtonState(true);
        } else if (state == static_cast<int>(LevelState::AnimationShow)) {
            button.SetButtonState(false);
            // The animation is due once: the level is saved as Challenged before it plays, so a
            // redraw in the middle simply shows the button as open. The button is first drawn
            // locked, and IconChangeFinish unlocks it when the tween ends.
            PlayerPrefsManager::SetAllLevelState(static_cast<int>(LevelState::Challenged), city, level);
            button.IconChange();
        } else {
            button.SetButtonState(false);
        }
        button.ChangeStarCount(PlayerPrefsManager::GetLevelStarCountState(cityID, level));
    }
}

void GameMenuController::SelectTorusShow(int level) {
    // Any number outside 1 to 6 hides the ring, which ChangeCity uses for cities that do not hold
    // the chosen level.
    if (level >= 1 && level <= 6)
        levelButtons[static_cast<std::size_t>(level - 1)].SelectThisButton(selectTorus);
    else if (selectTorus)
        selectTorus->setActive(false);
}

// Updates the label and also returns the sum, which SetChestAndStarState needs for the big chest.
// The maximum of 18 is six levels with three stars each.
int GameMenuController::CityStarChange(int city) {
    int sum = 0;
    for (int level = 1; level <= 6; ++level)
        sum += PlayerPrefsManager::GetLevelStarCountState(city, level);
    if (starValueLabel) starValueLabel->setText(std::to_string(sum) + "/18");
    return sum;
}

void GameMenuController::SetChestAndStarState(int city) {
    const int sum = CityStarChange(city);
    auto smallChest = [city](int level) {
        // A small chest needs its level to be both Challenged and finished with at least one star;
        // an unlocked level without stars does not open it.
        return IsState(city, level, LevelState::Challenged) &&
               PlayerPrefsManager::GetLevelStarCountState(city, level) > 0;
    };
    // Chest 0 depends on level 3, chest 1 on level 6, and chest 2 on the full 18 stars, so a city
    // with 17 stars still has its big chest locked.
    const std::array<bool, 3> open{smallChest(3), smallChest(6), sum == 18};
    for (std::size_t i = 0; i < 3; ++i) {
        // A claimed chest is checked first, so it stays Getted even though its opening condition
        // still holds. This is what prevents a second payout.
        if (PlayerPrefsManager::GetChesterState(city, static_cast<int>(i)))
            chestStates[i] = ChestState::Getted;
        else
            chestStates[i] = open[i] ? ChestState::CanGet : ChestState::Lock;
    }
    SetChestState(chestSprites[0], chestPostions[0], chestStates[0]);
    SetChestState(chestSprites[1], chestPostions[1], chestStates[1]);
    SetBigChestState(chestSprites[2], chestPostions[2], chestStates[2]);
}

void GameMenuController::SetChestState(engine::UISprite* sprite, engine::UITweener* tween, ChestState state) {
    // Unlike the big chest, a small one stays visible after it has been claimed and changes its
    // image. The tween runs only while the reward is waiting and is put back to its start
    // otherwise.
    ShowSprite(sprite, state == ChestState::Getted ? "Potential2" : "Potential1");
    if (!tween) return;
    if (state == ChestState::CanGet) {
        tween->playForward();
    } else {
        tween->resetToBeginning();
    }
}

void GameMenuController::SetBigChestState(engine::UISprite* sprite, engine::UITweener* tween,
                                          ChestState state) {
    if (!sprite) return;
    // The big chest is hidden once claimed, and must be shown again here because the same object
    // serves the next city.
    sprite->gameObject().setActive(state != ChestState::Getted);
    if (state == ChestState::Getted) return;
    ShowSprite(sprite, "Potential4");
    if (!tween) return;
    if (state == ChestState::CanGet)
        tween->playForward();
    else
        tween->resetToBeginning();
}

void GameMenuController::ChestBtnMethod_0(engine::GameObject* button) {
    if (!canClickLevelAndChest) return;
    // The guide is closed before the chest is handled, so that the chest is back under its own
    // parent when ChestClick redraws it.
    if (GuideIs(PlayerPrefsManager::ChestGuideState(), GuideState::Guide)) EndChestGuide();
    ChestClick(0, button);
}

void GameMenuController::ChestBtnMethod_1(engine::GameObject* button) {
    if (!canClickLevelAndChest) return;
    ChestClick(1, button);
}

void GameMenuController::ChestBtnMethod_2(engine::GameObject* button) {
    if (!canClickLevelAndChest) return;
    ChestClick(2, button);
}

void GameMenuController::EndChestGuide() {
    // Saved as done first: from here on neither the press listener nor ForceGuideControll treats
    // the guide as pending.
    PlayerPrefsManager::ChestGuideState(static_cast<std::int32_t>(GuideState::Done));
    SetArrowState(arrowState::none);
    // Puts the chest back where ForceGuideControll took it from, with its old parent and layer.
    SetObjDepth(chestObjs_[0], true);
    if (chestObjs_[0]) {
        chestObjs_[0]->setActive(false);
        chestObjs_[0]->setActive(true);
    }
    if (guidePanelTrans) {
        engine::GameObject* panel = &guidePanelTrans->gameObject();
        // Everything in the panel is hidden, then the panel and its background alone are switched
        // on again so that the background can fade out. The parent has to stay active for the fade
        // to be seen.
        SetActiveWithChildren(panel, false);
        panel->setActive(true);
        if (engine::GameObject* background = panel->findChild("BackGround_Sprite")) {
            background->setActive(true);
            if (auto* fade = background->getComponent<engine::TweenAlpha>()) {
                engine::Ref<engine::GameObject> ref(background);
                fade->resetToBeginning();
                // Hides the background when the fade ends. The Ref is tested because the object
                // may have been destroyed meanwhile; without a fade tween the background is hidden
                // at once.
                fade->setOnFinished([ref] {
                    if (engine::GameObject* b = ref.get()) b->setActive(false);
                });
                fade->playForward();
            } else {
                background->setActive(false);
            }
        }
    }
    canClickLevelAndChest = true;
    isForceGuideNow = false;
}

void GameMenuController::ChestClick(int index, engine::GameObject*) {
    const auto i = static_cast<std::size_t>(index);
    // The reward comes from the table row of the city on view. A missing row or a list that is too
    // short is logged and nothing is paid or marked.
    const CSV_City* row = CSVManager::Instance().CSV_CityDic.Find(GameData::CurCityID);
    if (!row || i >= row->ChestReward.size()) {
        engine::Log::error("GameMenuController: the city table has no chest " + std::to_string(index) +
                           " for city " + std::to_string(GameData::CurCityID));
        return;
    }
    const float reward = row->ChestReward[i];
    switch (chestStates[i]) {
    case ChestState::CanGet: {
        // The gold added is a whole number, with any fraction of the table value cut off: 250.7
        // would pay 250.
        const int R = static_cast<int>(reward);
        // Read before the gold is added, so the view receives both the old and the new balance for
        // its counting display.
        const int oldGold = PlayerPrefsManager::Gold();
        PlayerPrefsManager::AddGold(R);
        // The claim is marked together with the gold and before SaveProgress, so one save covers
        // both. It must also precede the redraw below, which reads this mark to show the chest as
        // Getted.
        PlayerPrefsManager::SetChesterState(GameData::CurCityID, index, true);
        PlayerPrefsManager::SaveProgress();
        if (view) {
            view->UpdateDataDynamic(oldGold, PlayerPrefsManager::Gold());
            view->curCash = PlayerPrefsManager::Gold();
        }
        SetChestAndStarState(GameData::CurCityID);
        PlaySound("Gold");
        if (chestValueLabels[i]) chestValueLabels[i]->setText(std::to_string(R));
        if (rewardPopUp && RewardPanelShow) RewardPanelShow(*rewardPopUp, true, R);
        // Only the first claim of chest 0 is reported; the saved flag keeps later ones, in other
        // cities too, from being counted.
        if (index == 0 && !PlayerPrefsManager::Flurry_HasGetChestReward()) {
            MyFlurry::ChestReward();
            PlayerPrefsManager::Flurry_HasGetChestReward(true);
        }
        // The balance has grown, so an upgrade that was too dear may now be affordable.
        UpdateEquipmentReminderState();
        break;
    }
    case ChestState::Lock: {
        if (chestValueLabels[i]) chestValueLabels[i]->setText(ShortestText(reward));
        engine::TweenAlpha* bubble = chestDescriptionTweens[i];
        // While the bubble is up its object is active, so repeated clicks on a locked chest do not
        // start a second routine on the same tween.
        if (bubble && !bubble->gameObject().activeSelf()) startRoutine(ChestAnimationControll(bubble));
        break;
    }
    case ChestState::Getted:
        break;
    }
}

engine::Routine GameMenuController::ChestAnimationControll(engine::TweenAlpha* tween) {
    // The tween must not be null on entry. After each wait the Ref is tested again, because the
    // map may have been left while the routine slept.
    engine::Ref<engine::TweenAlpha> ref(tween);
    SetActiveWithChildren(&tween->gameObject(), true);
    tween->resetToBeginning();
    tween->playForward();
    // The time runs from the start of the fade-in, so the fade-in takes up part of the 1.5
    // seconds.
    co_await engine::WaitSeconds{kBubbleSeconds};
    if (!ref) co_return;
    ref->playReverse();
    // Waits for as long as the backward fade lasts before hiding the bubble, otherwise it would
    // vanish in mid-fade.
    co_await engine::WaitSeconds{ref->duration};
    if (ref) SetActiveWithChildren(&ref->gameObject(), false);
}

// Showing blocks the level buttons, arrows and chests until the panel's close event calls this
// again with false. Hiding does not touch the panel itself; it only brings back the feature view
// and the clicks.
void GameMenuController::LevelInfoShow(bool isShow, int City, int Level) {
    if (isShow) {
        Platform::HideFeatureView();
        if (infomationUI) infomationUI->InformationShow(true, City, Level);
        canClickLevelAndChest = false;
    } else {
        Platform::ShowFeatureView();
        canClickLevelAndChest = true;
    }
}

void GameMenuController::LevelBtnMethods(engine::GameObject* button) {
    if (!canClickLevelAndChest || !button) return;
    if (!PlayerPrefsManager::Flurry_FirstLevelClick()) {
        MyFlurry::LevelClick();
        PlayerPrefsManager::Flurry_FirstLevelClick(true);
    }
    // A temporary levelBtn is built from the clicked object just to read the level number out of
    // its name.
    const levelBtn parsed(&button->transform());
    if (parsed.level < 1 || parsed.level > 6) return;
    GameData::Level = parsed.level;
    // Choosing a level ties the selection to the city on view. Paging with the arrows changes
    // CurCityID only, so the earlier choice is kept until a new level is clicked.
    GameData::SelectCity = GameData::CurCityID;
    GameData::gameMode = GameModeCommit(parsed.level);
    SelectTorusShow(parsed.level);
    LevelInfoShow(true, GameData::CurCityID, parsed.level);
}

void GameMenuController::UpdateEquipmentReminderState() {
    if (!equipBtnReminder || !equipDic) return;
    int suit = 1;
    // Searches from the highest suit down and takes the first one owned; with none found, suit 1
    // is used.
    for (int id = 5; id >= 1; --id) {
        if (PlayerPrefsManager::GetHaveSuit(id)) {
            suit = id;
            break;
        }
    }
    const int level = PlayerPrefsManager::GetSuitLevel(suit);
    // Suit 5 at level 8 has nothing further to remind of, so the mark is hidden without looking at
    // prices.
    if (suit == 5 && level == 8) {
        equipBtnReminder->setActive(false);
        return;
    }
    const CSV_Equipment* row = equipDic->Find(suit);
    // The current level is the index of the next price: at level 3 UpgradeValue[3] is compared
    // with the gold, and an equal amount is enough. A missing row or a level beyond the list
    // counts as not affordable.
    const bool affordable =
        row && level >= 0 && static_cast<std::size_t>(level) < row->UpgradeValue.size() &&
        row->UpgradeValue[static_cast<std::size_t>(level)] <= static_cast<float>(PlayerPrefsManager::Gold());
    equipBtnReminder->setActive(affordable);
}

void GameMenuController::SetAnchorObjShow(bool isShow) {
    if (backButtonMain) backButtonMain->setActive(isShow);
    if (dataShow_) dataShow_->setActive(isShow);
    // Showing the upper controls must not bring back an equipment button that has no scene to lead
    // to.
    if (equipParent_) equipParent_->setActive(isShow && EquipmentAvailable());
}

void GameMenuController::CalculateStarSumCount() {
    int sum = 0;
    for (int city = 1; city <= 7; ++city)
        for (int level = 1; level <= 6; ++level)
            sum += PlayerPrefsManager::GetLevelStarCountState(city, level);
    // Stores one total for cities 1 to 7, which is 42 levels, in the saved progress.
    PlayerPrefsManager::StarCountValue(sum);
}

void GameMenuController::MoveInterfaceCamera(const glm::vec3& localPosition) {
    // The interface draws what lies around its camera: moving the camera onto a spot
    // moves the map's content the other way, so that spot comes to the centre.
    if (cur_uiCamera) cur_uiCamera->setLocalPosition(localPosition);
    // The camera is a child of the map, so the two moves cancel out for it: with the rating panel
    // at y = -5000 the map goes to +5000. The map's own z is kept.
    glm::vec3 base = transform().localPosition();
    transform().setLocalPosition(glm::vec3(-localPosition.x, -localPosition.y, base.z));
}

void GameMenuController::ShowRatePanel() {
    if (PlayerPrefsManager::hasRate()) {
        SetActiveWithChildren(rateObj_, false);
        return;
    }
    // Holds back the first drawing of the city in InitiateUI; closing the panel then draws it
    // through LevelControll.
    isFightOpen = false;
    rateShowing_ = true;
    SetAnchorObjShow(false);
    MoveInterfaceCamera(kRatePanelPosition);
    engine::Ref<GameMenuController> self(this);
    if (rateObj_) {
        SetActiveWithChildren(rateObj_, true);
        if (engine::GameObject* close = rateObj_->findChild("Close_Button"))
            engine::UIEventListener::get(*close).onClick.push_back([self](engine::GameObject& b) {
                if (GameMenuController* map = self.get()) map->RateCloseButtonMethod(&b);
            });
        if (engine::GameObject* rate = rateObj_->findChild("Rate_Button"))
            engine::UIEventListener::get(*rate).onClick.push_back([self](engine::GameObject& b) {
                if (GameMenuController* map = self.get()) map->RateButtonMethod(&b);
            });
    }
    // Null tells the close method that the back key called it, so it leaves the stack of back
    // handlers alone.
    BackListener::PushBackMethod([self] {
        if (GameMenuController* map = self.get()) map->RateCloseButtonMethod(nullptr);
    });
}

void GameMenuController::RateButtonMethod(engine::GameObject* button) {
    if (!rateShowing_) return;
    if (Platform::CheckNetworkAccess()) {
        Platform::Rating();
        MyFlurry::Rate();
    } else {
        Platform::ToastNetCantUse();
    }
    // Closes with or without a network, and closing saves hasRate, so the panel is not shown again
    // on the next start.
    RateCloseButtonMethod(button);
}

void GameMenuController::RateCloseButtonMethod(engine::GameObject* button) {
    // The flag is cleared at once, so a second close, for example from the button after the back
    // key, does nothing.
    if (!rateShowing_) return;
    rateShowing_ = false;
    PlayerPrefsManager::hasRate(true);
    MoveInterfaceCamera(glm::vec3(0.f));
    SetAnchorObjShow(true);
    if (rateObj_) SetActiveWithChildren(rateObj_, false);
    // Draws the city that ShowRatePanel held back, unless the equipment guide has already opened
    // the map.
    LevelControll(true);
    Platform::ShowFeatureView();
    // The handler pushed by ShowRatePanel is still on top when a button closes the panel, and
    // would otherwise catch the next back key.
    if (button) BackListener::RemoveTopMethod();
}

void GameMenuController::ForceGuideControll() {
    // A guide that leads to a screen this build does not have is skipped, not left
    // blocking the map.
    const bool equipGuide =
        GuideIs(PlayerPrefsManager::EquipLevelUpGuideState(), GuideState::Guide) && EquipmentAvailable();
    const bool chestGuide = GuideIs(PlayerPrefsManager::ChestGuideState(), GuideState::Guide);
    engine::GameObject* panel = guidePanelTrans ? &guidePanelTrans->gameObject() : nullptr;
    // When both guides are due, the equipment one goes first and the chest one waits for a later
    // start of the map.
    if (equipGuide) {
        isForceGuideNow = true;
        // Lets InitiateUI draw the city even when ShowRatePanel has just cleared the flag.
        isFightOpen = true;
        canClickLevelAndChest = false;
        equipGuideOn_ = true;
        SetActiveWithChildren(panel, true);
        // The line above switched on the whole panel, including the part that belongs to the chest
        // guide, so that part is hidden again.
        if (panel) SetActiveWithChildren(panel->findChild("Chest_Reminder"), false);
        SetArrowState(arrowState::equipmentArrow);
        if (guideEquipButton) {
            engine::Ref<GameMenuController> self(this);
            auto& listener = engine::UIEventListener::get(*guideEquipButton);
            listener.onClick.push_back([self](engine::GameObject& b) {
                if (GameMenuController* map = self.get()) map->EquipmentBtnMethod(&b);
            });
            listener.onPress.push_back([self](engine::GameObject&, bool pressed) {
                GameMenuController* map = self.get();
                if (!map) return;
                ShowSprite(map->guideEquipBack, pressed ? "Down_button2" : "Down_button1");
                ShowSprite(map->guideEquipFoward, pressed ? "Equipment2" : "Equipment");
            });
        }
        if (equipmentSprite) equipmentSprite->gameObject().setActive(false);
    } else if (chestGuide) {
        canClickLevelAndChest = false;
        isForceGuideNow = true;
        SetActiveWithChildren(panel, true);
        if (guideEquipButton) SetActiveWithChildren(guideEquipButton, false);
        // Lifts chest 0 into the guide panel so that it stays in reach; the press listener in
        // RegisterAllOfButton opens it from there.
        SetObjDepth(chestObjs_[0], false);
        SetArrowState(arrowState::chestArrow);
    } else {
        isForceGuideNow = false;
        SetActiveWithChildren(panel, false);
    }
}

void GameMenuController::SetArrowState(arrowState state) {
    if (equipmentArrow) equipmentArrow->setActive(state == arrowState::equipmentArrow);
    if (chestArrow) chestArrow->setActive(state == arrowState::chestArrow);
}

void GameMenuController::SetObjDepth(engine::GameObject* target, bool isBack) {
    if (!target || !guidePanelTrans) return;
    if (!isBack) {
        // There is room for one lifted object only. Lifting a second before the first is put back
        // would overwrite its saved parent and layer.
        lastLayer = target->layer();
        lastTrans = target->transform().parent();
        target->setLayer(guidePanelTrans->gameObject().layer());
        target->transform().setParent(guidePanelTrans, true);
    } else if (lastTrans) {
        target->transform().setParent(lastTrans, true);
        target->setLayer(lastLayer);
        // Clearing the saved parent makes a further call to put the object back do nothing, as
        // does a call made without a lift.
        lastTrans = nullptr;
    }
}

void GameMenuController::EquipmentBtnMethod(engine::GameObject*) {
    // The chest guide blocks this button, except when the equipment guide is running: both may be
    // due at once, and then this button is the way on.
    if (GuideIs(PlayerPrefsManager::ChestGuideState(), GuideState::Guide) && !equipGuideOn_) return;
    if (!EquipmentAvailable()) return;
    // A visit made through the guide is reported as such and does not use up the one-time report
    // of the first visit.
    if (GuideIs(PlayerPrefsManager::EquipLevelUpGuideState(), GuideState::Guide)) {
        MyFlurry::UpgradeGuideEnter();
    } else if (!PlayerPrefsManager::Flurry_FirstEquipment()) {
        PlayerPrefsManager::Flurry_FirstEquipment(true);
        MyFlurry::Equipment();
    }
    SceneManager::Instance().LoadScene(SceneName::EquipmentScene);
    Platform::HideFeatureView();
}

void GameMenuController::NormalBackMethod(engine::GameObject*) {
    // A forced guide has to be finished first, so neither the back key nor the back button leaves
    // the map during it.
    if (isForceGuideNow) return;
    Platform::HideFeatureView();
    SceneManager::Instance().LoadScene(SceneName::MainMenuScene);
}

// Appends to the listeners, so it must run once for each map; a second run would make a click act
// twice.
void GameMenuController::RegisterAllOfButton() {
    engine::Ref<GameMenuController> self(this);
    auto onClick = [](engine::GameObject* object, std::function<void(engine::GameObject&)> handler) {
        if (object) engine::UIEventListener::get(*object).onClick.push_back(std::move(handler));
    };
    auto arrow = [self](bool isLeft) {
        return [self, isLeft](engine::GameObject&) {
            GameMenuController* map = self.get();
            // The arrows are held during a guide and while the level information is open, so the
            // page cannot change under it.
            if (!map || map->isForceGuideNow || !map->canClickLevelAndChest) return;
            PlaySound("PageTurning");
            map->ChangeCity(GameData::CurCityID, isLeft, false);
        };
    };
    onClick(leftButton, arrow(true));
    onClick(rightButton, arrow(false));
    for (levelBtn& button : levelButtons)
        onClick(button.ButtonObj, [self](engine::GameObject& b) {
            if (GameMenuController* map = self.get()) map->LevelBtnMethods(&b);
        });
    if (equipmentButtonSprite) {
        engine::GameObject& equip = equipmentButtonSprite->gameObject();
        auto& listener = engine::UIEventListener::get(equip);
        listener.onClick.push_back([self](engine::GameObject& b) {
            if (GameMenuController* map = self.get()) map->EquipmentBtnMethod(&b);
        });
        listener.onPress.push_back([self](engine::GameObject&, bool pressed) {
            GameMenuController* map = self.get();
            // The chest guide blocks the click as well, so the button shows no pressed look while
            // it is pending.
            if (!map || GuideIs(PlayerPrefsManager::ChestGuideState(), GuideState::Guide)) return;
            ShowSprite(map->equipmentButtonSprite, pressed ? "Down_button2" : "Down_button1");
            ShowSprite(map->equipmentSprite, pressed ? "Equipment2" : "Equipment");
        });
    }
    onClick(backButtonMain, [self](engine::GameObject& b) {
        if (GameMenuController* map = self.get()) map->NormalBackMethod(&b);
    });
    auto shop = [self](bool isGold) {
        return [self, isGold](engine::GameObject&) {
            GameMenuController* map = self.get();
            if (!map || map->isForceGuideNow || !ShowShopType) return;
            Platform::HideFeatureView();
            ShowShopType(&map->transform(), isGold);
        };
    };
    onClick(shopButtons_[0], shop(false));
    // The first button opens the shop with isGold false, the gem side, and the second with true,
    // the cash side.
    onClick(shopButtons_[1], shop(true));
    for (std::size_t i = 0; i < 3; ++i) {
        if (!chestObjs_[i]) continue;
        onClick(chestObjs_[i], [self, i](engine::GameObject& b) {
            GameMenuController* map = self.get();
            if (!map) return;
            if (i == 0)
                map->ChestBtnMethod_0(&b);
            else if (i == 1)
                map->ChestBtnMethod_1(&b);
            else
                map->ChestBtnMethod_2(&b);
        });
    }
    // The chest guide: a press on the lifted chest 0 (pointer, touch, key or pad alike)
    // opens it while everything else is blocked.
    if (chestObjs_[0])
        engine::UIEventListener::get(*chestObjs_[0])
            .onPress.push_back([self](engine::GameObject& b, bool pressed) {
                GameMenuController* map = self.get();
                // Acts on the press and not on the release, and only for the chest guide. The
                // click that follows finds the chest Getted if it has paid, so nothing is paid
                // twice.
                if (!map || !pressed || !map->isForceGuideNow || map->equipGuideOn_) return;
                if (!GuideIs(PlayerPrefsManager::ChestGuideState(), GuideState::Guide)) return;
                // ChestBtnMethod_0 returns at once while clicks are blocked, so the block is
                // lifted before the call.
                map->canClickLevelAndChest = true;
                map->ChestBtnMethod_0(&b);
            });
    // Buttons that lead to screens this build does not have stay hidden.
    for (engine::GameObject* button : shopButtons_)
        if (button) button->setActive(ShopAvailable());
    // Stays hidden under the rating panel as well; SetAnchorObjShow shows it when that panel
    // closes.
    if (equipParent_) equipParent_->setActive(EquipmentAvailable() && !rateShowing_);
}

void GameMenuController::RegisterShopManagerEvent() {
    engine::Ref<GameMenuController> self(this);
    // The tokens are kept for onDestroy, which takes both handlers off the events.
    shopMoneyHandler_ = E_UpdateMoneyData.Add([self] {
        GameMenuController* map = self.get();
        if (!map) return;
        if (map->view) map->view->UpdateUpperData();
        // Shop purchases change the gold, so the upgrade reminder is worked out again along with
        // the upper display.
        map->UpdateEquipmentReminderState();
    });
    shopCancelHandler_ = E_Cancel.Add([] {
        // Opening the shop hid the feature view, so leaving it brings the view back, except for
        // players without advertising.
        if (!Platform::IsAdsFree()) Platform::ShowFeatureView();
    });
}

void GameMenuController::onDestroy() {
    E_UpdateMoneyData.Remove(shopMoneyHandler_);
    E_Cancel.Remove(shopCancelHandler_);
    // Removes the handler only if the information panel was found and a handler was really added
    // in InitiateData.
    if (infomationUI && infoHandler_) infomationUI->Event_CloseButton.Remove(infoHandler_);
}

void GameMenuController::update() {
    if (view) view->ViewUpdate();
    // While the upgrade guide is due only the guide's own equipment button leads on.
    if (equipGuideOn_ && GuideIs(PlayerPrefsManager::EquipLevelUpGuideState(), GuideState::Guide) &&
        equipmentButtonSprite && equipmentButtonSprite->gameObject().activeSelf())
        equipmentButtonSprite->gameObject().setActive(false);
}
