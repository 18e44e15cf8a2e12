/*
 * Runs the main menu: it caches the scene's objects, wires the buttons, draws the stored settings
 * and decides which panel, if any, opens by itself. cur_Interface holds the panel in front, and
 * buttons registered as menu-only react just while it is None. Opening a panel sets that state
 * and, for most panels, raises a collider behind it, so that update can turn a click outside into
 * a close. Settings, ranking and the exit panel also push a back action, which has to come off
 * again when they close by another route. Scene objects are looked up by path and tested for null
 * before use.
 */
#include "career/GameMenuUI.h"

#include "career/ClubUI.h"
#include "career/DailyLoginUI.h"
#include "career/RankingUI.h"

#include "data/PlayerPrefsManager.h"
#include "framework/AudioManager.h"
#include "framework/BackListener.h"
#include "framework/GameData.h"
#include "framework/GameMode.h"
#include "framework/GuideState.h"
#include "framework/ResourcesManager.h"
#include "framework/SceneManager.h"
#include "framework/SceneName.h"
#include "platform/MyFlurry.h"
#include "platform/Platform.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneFields.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/Template.h"
#include "engine/input/Input.h"
#include "engine/resources/Resources.h"
#include "engine/ui/TweenPosition.h"
#include "engine/ui/UIBoxCollider.h"
#include "engine/ui/UIEventListener.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/UIToggle.h"
#include "engine/ui/UIWidget.h"

namespace {
constexpr int kBlackSuit = 2;
constexpr int kRedSuit = 3;

// A null object or one without a sprite is skipped, so callers can pass lookup results untested.
// The pixel-perfect step follows the name change so that it works on the new picture.
void setSprite(engine::GameObject* g, const std::string& name, bool pixelPerfect = false) {
    if (!g) return;
    if (auto* s = g->getComponent<engine::UISprite>()) {
        s->setSpriteName(name);
        if (pixelPerfect) s->makePixelPerfect();
    }
}
// Captions are pictures too, held by a child named "Sprite"; a missing child ends at the null test
// in setSprite.
void setCaption(engine::GameObject* g, const std::string& name) {
    if (g) setSprite(g->findChild("Sprite"), name);
}
} // namespace

void GameMenuUI::declareFields(engine::SceneFields& f) {
    f.add("playerModel", playerModelPath_, std::string("MainMenu_Panel/Player_Model"));
}

engine::GameObject* GameMenuUI::find(const std::string& path) const {
    return gameObject().findChild(path);
}

void GameMenuUI::awake() {
    // The listener keeps this action after awake returns, so it holds a Ref and tests it before
    // use; the callbacks pushed later do the same.
    BackListener::ChangeBaseBack([self = engine::Ref<GameMenuUI>(this)] {
        if (self) self->QuitShow();
    });
}

void GameMenuUI::start() {
    // Must come first: the two calls after it work on the pointers that it fills.
    InitiateData();
    RegisterAllEvents();
    InitiateView();
    if (AudioManager* audio = AudioManager::Instance()) audio->SetBgm("BGM_Menu");
    if (isFirstIN) {
        isFirstIN = false;
        Platform::HideFakeLoading();
        Platform::ShowFullScreenSmall();
        // The bonus panel opens by itself only for a player who has already pressed play once, and
        // not when the bonus count is -1. The return below keeps the ladder and the automatic sale
        // out of the first entry.
        if (!PlayerPrefsManager::IsNewUser() && DailyLoginUI::BonusCount() != -1) DailyLoginEntrance();
        return;
    }
    // Back from a ranking bout the ladder opens again, to show the new place; the sale waits.
    if (GameData::isShowArena) {
        // Cleared before the button is tested, so a hidden ranking button drops the request and
        // the sale gets its turn instead.
        GameData::isShowArena = false;
        if (rankingButton && rankingButton->activeSelf()) {
            RankingShow();
            return;
        }
    }
    AutomaticSale();
}

// Objects that the scene lacks stay null here and switch off just their own feature. The resting
// places are read before anything moves, and the close events are connected once the panels are
// known.
void GameMenuUI::InitiateData() {
    SettingBackGround.reset(find("SettingParent/SettingBackGround_Sprite"));
    auto toggle = [&](const char* path) -> engine::UIToggle* {
        engine::GameObject* g =
            find(std::string("SettingParent/SettingBackGround_Sprite/Setting_Parent/") + path);
        return g ? g->getComponent<engine::UIToggle>() : nullptr;
    };
    isMusicOn.reset(toggle("Music_Choice_Parent/Music_Yes_Toggle"));
    isMusicOff.reset(toggle("Music_Choice_Parent/Music_No_Toggle"));
    isPushOn.reset(toggle("Push_Choice_Parent/Push_Yes_Toggle"));
    isPushOff.reset(toggle("Push_Choice_Parent/Push_No_Toggle"));
    rankingButton.reset(find("MainMenu_Panel/Ranking_Button"));
    if (rankingButton) reminderObj.reset(rankingButton->findChild("Reminder_Sprite"));
    if (engine::GameObject* g = find("Ranking_Parent")) rankingUI.reset(g->getComponent<RankingUI>());
    Setting_Button.reset(find("MainMenu_Panel/Setting_Button"));
    clubButton.reset(find("MainMenu_Panel/Club_Button"));
    playButton.reset(find("MainMenu_Panel/Play_Button"));
    moreGameButton.reset(find("MainMenu_Panel/MoreGame_Button"));
    if (moreGameButton) MoreGameReminder.reset(moreGameButton->findChild("Reminder_Sprite"));
    dailyLoginButton.reset(find("MainMenu_Panel/DailyLogin_Button"));
    if (engine::GameObject* g = find("DailyLoginParent/DailyLogin_Sprite"))
        dailyLoginUI.reset(g->getComponent<DailyLoginUI>());
    if (engine::GameObject* g = find("MiniGame_Parent")) clubUI.reset(g->getComponent<ClubUI>());
    if (clubUI) clubCloseButton.reset(clubUI->gameObject().findChild("Close_Button"));
    saleButton.reset(find("MainMenu_Panel/Sale_Button"));
    // The sale panel comes from the shop's template when the build has it.
    if (!find("Sale_Panel") && engine::Resources::current().resolve("Prefabs/Sale_Panel", {".json"}))
        if (auto tpl = ResourcesManager::LoadTemplate("Sale_Panel"))
            if (engine::GameObject* sale = tpl->instantiate(&transform())) {
                // SalePanel finds the panel by this exact name, so the instance must carry it. It
                // stays inactive until one of the sale hooks shows it.
                sale->setName("Sale_Panel");
                sale->setActive(false);
            }
    QuitObj.reset(find("Exit_Panel"));
    quitUpper.reset(find("Exit_Panel/Exit_Upper"));
    quitDown.reset(find("Exit_Panel/Exit_Down"));
    if (quitUpper) upperTween.reset(quitUpper->getComponent<engine::TweenPosition>());
    if (quitDown) downTween.reset(quitDown->getComponent<engine::TweenPosition>());
    backCollider.reset(find("MainMenu_Panel/BackCollider"));
    playerModel.reset(find(playerModelPath_));
    // Taken while the model still stands in its authored place; SettingShow later moves it to x =
    // 5000 and the way back depends on this value.
    if (playerModel) orignPos = playerModel->transform().localPosition();
    // The side buttons' places, in the order daily login, sale, ranking.
    engine::GameObject* side[3] = {dailyLoginButton.get(), saleButton.get(), rankingButton.get()};
    // Records the authored places before PackSideButtons moves any button; reading them later
    // would store packed positions.
    for (int i = 0; i < 3; ++i)
        if (side[i]) sideSlots_[i] = side[i]->transform().localPosition();

    // These three panels report their own closing, so the menu state is reset in one handler
    // instead of at each place that closes them.
    if (rankingUI) rankingUI->E_RankingClose.Add([this] { PanelClosed(); });
    if (dailyLoginUI) dailyLoginUI->E_CLosePanel.Add([this] { PanelClosed(); });
    if (engine::GameObject* sale = SalePanel()) Sale.onClose(*sale, [this] { PanelClosed(); });
    if (clubUI) clubUI->E_closeButton.Add([this](bool b) { ClubControll(b); });
    // The club is offered only when both of its games are part of the build.
    if (clubButton) clubSlot_ = clubButton->transform().localPosition();
    if (moreGameButton) moreGameSlot_ = moreGameButton->transform().localPosition();
    // Both slots must be stored by now, because ShowMainButtons writes one of them into the more
    // games button.
    ShowMainButtons(true);
    if (clubUI) clubUI->gameObject().setActive(false);
}

// Gives the panel only when all four sale hooks are installed as well, so a caller with a non-null
// result can call any of them without a test.
engine::GameObject* GameMenuUI::SalePanel() const {
    if (!Sale.show || !Sale.popBlack || !Sale.popRed || !Sale.onClose) return nullptr;
    return find("Sale_Panel");
}

// Adds a click action to the object at the path, or does nothing if it is absent. The menuOnly
// test runs at each click, not at registration, so it follows the panel that is open then. Buttons
// inside a panel pass false, since cur_Interface is not None while they are in use.
void GameMenuUI::onClick(const std::string& path, std::function<void()> action, bool menuOnly) {
    engine::GameObject* g = find(path);
    if (!g) return;
    engine::UIEventListener::get(*g).onClick.push_back([this, action, menuOnly](engine::GameObject&) {
        if (menuOnly && cur_Interface != curInterface::None) return;
        action();
    });
}

// Swaps background and caption together on press and release. Both captions are captured by value
// because the handler outlives this call.
void GameMenuUI::pressLook(const std::string& path, const std::string& caption,
                           const std::string& captionPressed) {
    engine::GameObject* g = find(path);
    if (!g) return;
    engine::UIEventListener::get(*g).onPress.push_back(
        [this, caption, captionPressed](engine::GameObject& b, bool down) {
            if (cur_Interface != curInterface::None) return;
            setSprite(&b, down ? "Down_button2" : "Down_button1");
            setCaption(&b, down ? captionPressed : caption);
        });
}

void GameMenuUI::RegisterAllEvents() {
    onClick(
        "MainMenu_Panel/Play_Button", [this] { PlayButtonMethod(); }, true);
    pressLook("MainMenu_Panel/Play_Button", "button_play", "button_play2");
    onClick(
        "MainMenu_Panel/Setting_Button", [this] { SettingShow(); }, true);
    onClick(
        "SettingParent/SettingBackGround_Sprite/Close_Button", [this] { SettingCloseMethod(true); }, false);
    onClick(
        "MainMenu_Panel/MoreGame_Button",
        [this] {
            // Without a network the click stops here, before the reminder is marked as shown, so
            // the dot remains due for a later try.
            if (!Platform::CheckNetworkAccess()) {
                Platform::ToastNetCantUse();
                return;
            }
            Platform::ShowMoreGames();
            PlayerPrefsManager::hasReminderShowed(true);
            if (MoreGameReminder) MoreGameReminder->setActive(false);
        },
        true);
    pressLook("MainMenu_Panel/MoreGame_Button", "button_more game", "button_more game2");
    // Only the Yes toggle of each pair is watched, as its value alone decides the setting. Passing
    // true marks a change by the player, which plays the click sound.
    if (auto* t = isMusicOn.get()) t->onChange.push_back([this](bool) { MusicValueChange(true); });
    if (auto* t = isPushOn.get()) t->onChange.push_back([this](bool) { PushValueChange(true); });
    onClick(
        "MainMenu_Panel/Ranking_Button", [this] { RankingShow(); }, true);
    onClick(
        "MainMenu_Panel/Club_Button", [this] { ClubControll(true); }, true);
    pressLook("MainMenu_Panel/Club_Button", "MINI-GAME", "MINI-GAME2");
    onClick(
        "MainMenu_Panel/Sale_Button", [this] { SaleShow(); }, true);
    onClick(
        "MainMenu_Panel/DailyLogin_Button", [this] { DailyLoginEntrance(); }, true);
    // Registered without the menu-only test, like the other two exit buttons: cur_Interface is
    // Quit while this panel is up and would block them.
    onClick(
        "Exit_Panel/Exit_Down/MoreGame_Button",
        [] {
            if (Platform::CheckNetworkAccess())
                Platform::ShowMoreGames();
            else
                Platform::ToastNetCantUse();
        },
        false);
    onClick(
        "Exit_Panel/Exit_Down/Yes_Button",
        [] {
            // An installed quitApplication takes precedence over the engine's own quit request;
            // with neither present the button does nothing.
            if (quitApplication)
                quitApplication();
            else if (engine::Engine::exists())
                engine::Engine::instance().requestQuit();
        },
        false);
    onClick(
        "Exit_Panel/Exit_Down/No_Button", [this] { QuitNo(true); }, false);
}

// Index 1 of each caption pair is the selected look. With on true the music pair shows "ON2" on
// "button_3" and "off1" on "Setting_button"; with on false it shows "ON1" on "Setting_button" and
// "off2" on "button_3".
void GameMenuUI::setToggleLook(const std::string& onPath, const std::string& offPath, bool on,
                               const char* onCaption[2], const char* offCaption[2]) {
    engine::GameObject* onButton = find(onPath);
    engine::GameObject* offButton = find(offPath);
    setCaption(onButton, on ? onCaption[1] : onCaption[0]);
    setCaption(offButton, on ? offCaption[0] : offCaption[1]);
    setSprite(onButton, on ? "button_3" : "Setting_button", true);
    setSprite(offButton, on ? "Setting_button" : "button_3", true);
}

void GameMenuUI::MusicValueChange(bool showVoice) {
    const bool on = isMusicOn && isMusicOn->value();
    static const char* onCaption[2] = {"ON1", "ON2"};
    static const char* offCaption[2] = {"off1", "off2"};
    const std::string base = "SettingParent/SettingBackGround_Sprite/Setting_Parent/Music_Choice_Parent/";
    setToggleLook(base + "Music_Yes_Toggle", base + "Music_No_Toggle", on, onCaption, offCaption);
    // Written only on a real change, so the silent redraw from InitiateView does not store the
    // value it has just read.
    if (PlayerPrefsManager::openBgm() != on) PlayerPrefsManager::openBgm(on);
    if (showVoice)
        if (AudioManager* audio = AudioManager::Instance()) audio->PlaySoundEffect("ButtonClick");
}

void GameMenuUI::PushValueChange(bool showVoice) {
    const bool on = isPushOn && isPushOn->value();
    static const char* onCaption[2] = {"ON1", "ON2"};
    static const char* offCaption[2] = {"off1", "off2"};
    const std::string base = "SettingParent/SettingBackGround_Sprite/Setting_Parent/Push_Choice_Parent/";
    setToggleLook(base + "Push_Yes_Toggle", base + "Push_No_Toggle", on, onCaption, offCaption);
    PlayerPrefsManager::openPush(on);
    // The device is asked first and switched only when its state differs from the choice, so
    // repeating the same choice has no effect on it.
    if (on && !Platform::IsNotificationOn())
        Platform::SetNotificationStatus(true);
    else if (!on && Platform::IsNotificationOn())
        Platform::SetNotificationStatus(false);
    if (showVoice)
        if (AudioManager* audio = AudioManager::Instance()) audio->PlaySoundEffect("ButtonClick");
}

void GameMenuUI::InitiateView() {
    // The toggles may not have started yet (the settings panel starts switched off).
    auto pair = [](engine::UIToggle* on, engine::UIToggle* off, bool value) {
        if (on) on->setStartsActive(value);
        if (off) off->setStartsActive(!value);
        if (on) on->setValue(value, false);
        if (off) off->setValue(!value, false);
    };
    pair(isMusicOn.get(), isMusicOff.get(), PlayerPrefsManager::openBgm());
    pair(isPushOn.get(), isPushOff.get(), PlayerPrefsManager::openPush());
    // False keeps the click sound out of the first drawing.
    MusicValueChange(false);
    // Drawing the push toggles must not switch the device's notifications.
    {
        const bool on = PlayerPrefsManager::openPush();
        static const char* onCaption[2] = {"ON1", "ON2"};
        static const char* offCaption[2] = {"off1", "off2"};
        const std::string base = "SettingParent/SettingBackGround_Sprite/Setting_Parent/Push_Choice_Parent/";
        setToggleLook(base + "Push_Yes_Toggle", base + "Push_No_Toggle", on, onCaption, offCaption);
    }

    const auto arena = static_cast<GuideState>(PlayerPrefsManager::ArenaButtonState());
    // Lock hides the button, Guide shows it with the reminder dot, and any other state shows it
    // without the dot.
    if (rankingButton) rankingButton->setActive(arena != GuideState::Lock);
    if (reminderObj) reminderObj->setActive(arena == GuideState::Guide);
    // The sale has something to offer as long as one of the two suits is missing; owning both
    // removes its button.
    const bool bothSuits =
        PlayerPrefsManager::GetHaveSuit(kBlackSuit) && PlayerPrefsManager::GetHaveSuit(kRedSuit);
    if (saleButton) saleButton->setActive(!bothSuits && SalePanel());
    if (dailyLoginButton) dailyLoginButton->setActive(!PlayerPrefsManager::IsNewUser());
    // Has to follow the setActive calls above, because only active buttons are given a place.
    PackSideButtons();
    UpdateMoreGameReminder();
}

// Closes the gaps left by hidden side buttons while keeping their order. With daily login hidden
// and the other two shown, sale takes slot 0 and ranking slot 1, leaving slot 2 empty.
void GameMenuUI::PackSideButtons() {
    engine::GameObject* side[3] = {dailyLoginButton.get(), saleButton.get(), rankingButton.get()};
    int slot = 0;
    for (engine::GameObject* b : side)
        if (b && b->activeSelf()) b->transform().setLocalPosition(sideSlots_[slot++]);
}

void GameMenuUI::UpdateMoreGameReminder() {
    if (MoreGameReminder)
        MoreGameReminder->setActive(!PlayerPrefsManager::IsNewUser() && Platform::CheckNetworkAccess() &&
                                    !PlayerPrefsManager::hasReminderShowed());
}

void GameMenuUI::PlayButtonMethod() {
    if (AudioManager* audio = AudioManager::Instance()) audio->PlaySoundEffect("ButtonClick");
    // Despite its name, the flag is true once the first play has been recorded, so this block runs
    // a single time. Clearing IsNewUser here is what lets the daily login button and the more
    // games reminder appear when the menu is next drawn.
    if (!PlayerPrefsManager::Flurry_IsFirstPlay()) {
        MyFlurry::GameStart();
        PlayerPrefsManager::Flurry_IsFirstPlay(true);
        PlayerPrefsManager::IsNewUser(false);
    }
    const bool guideBuilt =
        engine::Engine::exists() && engine::Engine::instance().scenes().has(SceneName::GuideScene);
    if (PlayerPrefsManager::NewbieGuide_1() && guideBuilt) {
        SceneManager::Instance().LoadScene(SceneName::GuideScene);
        return;
    }
    // Without the guide in this build, the player goes on as after its first stage; the
    // flag stays, so that the guide runs once it is there.
    if (PlayerPrefsManager::NewbieGuide_2() || (PlayerPrefsManager::NewbieGuide_1() && !guideBuilt)) {
        GameData::gameMode = GameMode::Regular;
        GameData::CurCityID = 1;
        GameData::Level = 1;
        if (PlayerPrefsManager::NewbieGuide_2()) {
            SceneManager::Instance().LoadScene(SceneName::FightingScene);
            return;
        }
    }
    SceneManager::Instance().LoadScene(SceneName::GameMenuScene);
}

// At depth 100 the collider lies over the menu and receives clicks that miss the panel, which
// update looks for; at -100 it is back behind the menu.
void GameMenuUI::RaiseBackCollider(bool raised) {
    if (!backCollider) return;
    if (auto* w = backCollider->getComponent<engine::UIWidget>()) w->setDepth(raised ? 100 : -100);
}

void GameMenuUI::SetClubButtons(bool enabled) {
    if (clubUI) clubUI->buttonEnabled = enabled;
}

// Common reset for ranking, daily login and sale. Settings and the exit panel have more to undo
// and do it in their own close methods.
void GameMenuUI::PanelClosed() {
    cur_Interface = curInterface::None;
    RaiseBackCollider(false);
    SetClubButtons(true);
}

void GameMenuUI::ShowMainButtons(bool show) {
    const bool club = ClubUI::GamesAvailable();
    if (clubButton) clubButton->setActive(show && club);
    if (playButton) playButton->setActive(show);
    if (moreGameButton) {
        moreGameButton->setActive(show);
        // Without the club, more games moves up into its place.
        moreGameButton->transform().setLocalPosition(club ? moreGameSlot_ : clubSlot_);
    }
    // The network may have come or gone while the buttons were hidden, so the dot is worked out
    // again each time they return.
    if (show) UpdateMoreGameReminder();
}

void GameMenuUI::SettingShow() {
    if (SettingBackGround) SettingBackGround->setActive(true);
    cur_Interface = curInterface::Setting;
    ShowMainButtons(false);
    if (playerModel) playerModel->transform().setLocalPosition(glm::vec3(5000.f, 0.f, 0.f));
    if (isClubShow && clubCloseButton) clubCloseButton->setActive(false);
    // The back action passes false and the other ways of closing pass true, so that this entry is
    // removed by hand only when the back action did not run.
    BackListener::PushBackMethod([self = engine::Ref<GameMenuUI>(this)] {
        if (self) self->SettingCloseMethod(false);
    });
    RaiseBackCollider(true);
    SetClubButtons(false);
}

void GameMenuUI::SettingCloseMethod(bool fromButton) {
    // Makes a second close harmless; otherwise it could take an entry off the back list that
    // belongs to something else.
    if (cur_Interface != curInterface::Setting) return;
    cur_Interface = curInterface::None;
    if (SettingBackGround) SettingBackGround->setActive(false);
    if (isClubShow) {
        if (clubCloseButton) clubCloseButton->setActive(true);
    } else {
        ShowMainButtons(true);
        if (playerModel) playerModel->transform().setLocalPosition(orignPos);
    }
    if (fromButton) BackListener::RemoveTopMethod();
    RaiseBackCollider(false);
    SetClubButtons(true);
}

void GameMenuUI::RankingShow() {
    if (!rankingUI) return;
    BackListener::PushBackMethod([self = engine::Ref<GameMenuUI>(this)] {
        if (self && self->rankingUI) self->rankingUI->RankingUIShow(false);
    });
    rankingUI->RankingUIShow(true);
    cur_Interface = curInterface::Ranking;
    // Opening the ladder completes its guide step: Guide becomes Done, so InitiateView will not
    // light the dot again. Other states are left alone.
    if (static_cast<GuideState>(PlayerPrefsManager::ArenaButtonState()) == GuideState::Guide)
        PlayerPrefsManager::ArenaButtonState(static_cast<std::int32_t>(GuideState::Done));
    if (reminderObj) reminderObj->setActive(false);
    RaiseBackCollider(true);
    SetClubButtons(false);
}

void GameMenuUI::DailyLoginEntrance() {
    // Stops before any state changes, so without a network the menu stays usable and only the
    // notice appears.
    if (!Platform::CheckNetworkAccess()) {
        Platform::ToastNetCantUse();
        return;
    }
    if (!dailyLoginUI) return;
    dailyLoginUI->DailyLoginPanelShow(true);
    cur_Interface = curInterface::DailyLogin;
    RaiseBackCollider(true);
    SetClubButtons(false);
}

void GameMenuUI::SaleShow() {
    engine::GameObject* sale = SalePanel();
    if (!sale) return;
    Sale.show(*sale);
    cur_Interface = curInterface::Sale;
    RaiseBackCollider(true);
    SetClubButtons(false);
}

// Called with true by the menu button and with the event's value by the club's close event. The
// club does not set cur_Interface, so menu-only buttons such as settings still work over it;
// isClubShow tells the settings that it lies beneath.
void GameMenuUI::ClubControll(bool isShow) {
    if (isShow) {
        if (!clubUI) return;
        ShowMainButtons(false);
        if (playerModel) playerModel->setActive(false);
        clubUI->ClubMenuShow();
        isClubShow = true;
    } else {
        if (playerModel) playerModel->setActive(true);
        ShowMainButtons(true);
        isClubShow = false;
    }
}

// Picks at most one offer and uses up the stored flags that led to it, so each reason counts once.
// If the black suit is missing and several reasons are due, all of them are cleared and Black is
// returned once.
GameMenuUI::SaleOffer GameMenuUI::DecideAutomaticSale() {
    bool flag = false;
    if (!PlayerPrefsManager::GetHaveSuit(kBlackSuit)) {
        if (isPowerfulGuide && !PlayerPrefsManager::hasSaleFirstGuideShow()) {
            PlayerPrefsManager::hasSaleFirstGuideShow(true);
            flag = true;
        }
        if (PlayerPrefsManager::willSale_2_Show()) {
            PlayerPrefsManager::willSale_2_Show(false);
            flag = true;
        }
        if (!PlayerPrefsManager::hasSaleFirstShow()) {
            PlayerPrefsManager::hasSaleFirstShow(true);
            flag = true;
        }
    }
    // Reached with willSale_2_Show still set only when the black suit is owned, because the block
    // above clears it otherwise. Black therefore goes before Red.
    if (!PlayerPrefsManager::GetHaveSuit(kRedSuit) && PlayerPrefsManager::willSale_2_Show()) {
        PlayerPrefsManager::willSale_2_Show(false);
        return SaleOffer::Red;
    }
    return flag ? SaleOffer::Black : SaleOffer::None;
}

void GameMenuUI::AutomaticSale() {
    // Without the sale panel in this build the offers stay due for when it is there.
    engine::GameObject* sale = SalePanel();
    // Must stay ahead of DecideAutomaticSale, which clears flags as it decides; calling it without
    // a panel would spend an offer that nobody sees.
    if (!sale) return;
    switch (DecideAutomaticSale()) {
    case SaleOffer::Red:
        Sale.popRed(*sale);
        cur_Interface = curInterface::Sale;
        break;
    case SaleOffer::Black:
        Sale.popBlack(*sale);
        cur_Interface = curInterface::Sale;
        break;
    case SaleOffer::None:
        break;
    }
}

void GameMenuUI::QuitShow() {
    // Both tweens are rewound and stopped before the fixed positions are set below, so that those
    // positions are the ones that last.
    if (upperTween) {
        upperTween->resetToBeginning();
        upperTween->setEnabled(false);
    }
    if (downTween) {
        downTween->resetToBeginning();
        downTween->setEnabled(false);
    }
    cur_Interface = curInterface::Quit;
    if (QuitObj) QuitObj->setActive(true);
    if (quitUpper) quitUpper->transform().setLocalPosition(glm::vec3(0.f, 70.f, 0.f));
    if (quitDown) quitDown->transform().setLocalPosition(glm::vec3(0.f, 170.f, 0.f));
    // While the exit panel is open, back answers it like the No button, but without removing the
    // entry by hand.
    BackListener::PushBackMethod([self = engine::Ref<GameMenuUI>(this)] {
        if (self) self->QuitNo(false);
    });
    RaiseBackCollider(true);
}

void GameMenuUI::QuitNo(bool fromButton) {
    cur_Interface = curInterface::None;
    if (QuitObj) QuitObj->setActive(false);
    if (Platform::IsFullScreenSmallShowing()) Platform::HideFullScreenSmall();
    if (fromButton) BackListener::RemoveTopMethod();
    RaiseBackCollider(false);
}

// Closes the front panel when a press lands on the raised back collider. The object is recognised
// by its name, so renaming it in the scene would stop this.
void GameMenuUI::update() {
    const engine::Input& in = engine::Input::current();
    if (!in.getMouseButtonDown(0)) return;
    engine::UISystem* ui = engine::UISystem::current();
    engine::GameObject* hovered = ui ? ui->hoveredObject() : nullptr;
    if (!hovered || hovered->name() != "BackCollider") return;
    switch (cur_Interface) {
    case curInterface::DailyLogin:
        if (dailyLoginUI) dailyLoginUI->DailyLoginClose(true);
        break;
    case curInterface::Ranking:
        // This route bypasses the back action pushed by RankingShow, so the entry is taken off
        // here; left in place, it would swallow a later back press.
        BackListener::RemoveTopMethod();
        if (rankingUI) rankingUI->RankingUIShow(false);
        break;
    case curInterface::Setting:
        SettingCloseMethod(true);
        break;
    // Sale and the exit panel do not close on an outside click.
    default:
        break;
    }
}
