#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <functional>
#include <glm/glm.hpp>
#include <string>

namespace engine {
class GameObject;
class TweenPosition;
class UIToggle;
class UIWidget;
} // namespace engine

class ClubUI;
class DailyLoginUI;
class RankingUI;
class SaleUI;

// The main menu on "UI Root" of "MainMenuScene": Play (the guide, the second guided bout or
// the city map), the mini-game club, more games, settings (music, notifications), the
// ranking ladder, the daily login, the sale and, on the back key, the quit panel. At most
// one panel is open at a time; every menu button waits while one is.
class GameMenuUI : public engine::Component {
public:
    enum class curInterface { None = 0, Setting = 1, Ranking = 2, DailyLogin = 3, Sale = 4, Quit = 5 };
    enum class SaleOffer { None, Black, Red };

    static inline bool isFirstIN = true;
    static inline bool isPowerfulGuide = false;

    void declareFields(engine::SceneFields& f) override;
    void awake() override;
    void start() override;
    void update() override;

    void InitiateView();
    void MusicValueChange(bool showVoice);
    void PushValueChange(bool showVoice);
    void PlayButtonMethod();
    void SettingShow();
    void SettingCloseMethod(bool fromButton);
    void RankingShow();
    void DailyLoginEntrance();
    void SaleShow();
    void ClubControll(bool isShow);
    void QuitShow();
    void QuitNo(bool fromButton);

    // The automatic sale's decision for a later showing of the menu; updates the flags it
    // consumes. Exposed for tests.
    static SaleOffer DecideAutomaticSale();

    curInterface cur_Interface = curInterface::None;
    bool isClubShow = false;

    // The quit action (the program's end); tests replace it.
    static inline std::function<void()> quitApplication;

private:
    void InitiateData();
    void RegisterAllEvents();
    void PanelClosed();
    void RaiseBackCollider(bool raised);
    void SetClubButtons(bool enabled);
    void ShowMainButtons(bool show);
    void UpdateMoreGameReminder();
    void PackSideButtons();
    void AutomaticSale();
    // The sale panel ("Sale_Panel", from its template when the build has one), or nullptr.
    SaleUI* SalePanel() const;
    engine::GameObject* find(const std::string& path) const;
    void onClick(const std::string& path, std::function<void()> action, bool menuOnly);
    void pressLook(const std::string& path, const std::string& caption, const std::string& captionPressed);
    void setToggleLook(const std::string& onPath, const std::string& offPath, bool on,
                       const char* onCaption[2], const char* offCaption[2]);

    engine::Ref<engine::GameObject> SettingBackGround;
    engine::Ref<engine::UIToggle> isMusicOn, isMusicOff, isPushOn, isPushOff;
    engine::Ref<engine::GameObject> rankingButton, reminderObj, Setting_Button, clubButton, playButton,
        moreGameButton, MoreGameReminder, dailyLoginButton, saleButton, QuitObj, backCollider, quitUpper,
        quitDown, playerModel, clubCloseButton;
    engine::Ref<RankingUI> rankingUI;
    engine::Ref<DailyLoginUI> dailyLoginUI;
    engine::Ref<ClubUI> clubUI;
    engine::Ref<engine::TweenPosition> upperTween, downTween;
    glm::vec3 orignPos{0.f};
    glm::vec3 sideSlots_[3]{};
    glm::vec3 clubSlot_{0.f}, moreGameSlot_{0.f};
    std::string playerModelPath_ = "MainMenu_Panel/Player_Model";
};
