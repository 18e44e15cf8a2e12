#pragma once

#include "framework/GameMode.h"
#include "framework/MVC_Controller.h"
#include "framework/Void_NoneHandler.h"

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

#include <array>
#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <string>

namespace engine {
class GameObject;
class Transform;
class TweenAlpha;
class TweenPosition;
class UIBoxCollider;
class UILabel;
class UISprite;
class UITweener;
} // namespace engine

class GameMenuModel;
class GameMenuView;
class InfomationUI;
class NewsController;
struct CSV_Equipment;
template <typename T> class CSVDictionary;

// The city map, the career hub: one city at a time with its six level buttons, the star
// total, three chests, the city arrows, the top bar, the equipment button with its
// reminder dot, the rating panel and the two forced guides (first suit upgrade, first
// chest). Choosing a level opens the level information panel.
class GameMenuController : public MVC_Controller {
public:
    enum class ChestState { Lock = 0, CanGet = 1, Getted = 2 };
    enum class arrowState { none = 0, equipmentArrow = 1, chestArrow = 2 };

    // One level button of the map.
    struct levelBtn {
        static constexpr const char* RegularSpriteName = "map_3";
        static constexpr const char* timeSpriteName = "map_7";
        static constexpr const char* attackOnceSpriteName = "map_6";
        static constexpr const char* championshipSpriteName = "map_8";

        // Fills the fields from the button object "Level_" + number.
        explicit levelBtn(engine::Transform* button);
        levelBtn() = default;

        void SetLevelCount(int City, int Level);
        void SetButtonState(bool canPress);
        void ChangeStarCount(int starCount);
        void SelectThisButton(engine::GameObject* selectTorus) const;
        void IconChange();
        void IconChangeFinish();

        int level = 0;
        engine::GameObject* ButtonObj = nullptr;
        engine::UISprite* buttonSprite = nullptr;
        engine::UIBoxCollider* collider = nullptr;
        engine::Transform* buttonTrans = nullptr;
        engine::TweenAlpha* tweenAlpha = nullptr;
        engine::UISprite* citySprite = nullptr;
        engine::UISprite* levelSprite = nullptr;
        std::array<engine::UISprite*, 3> stars_Sprites{};
        std::string targetSpriteName;
    };

    // The screens of other parts of the game that the map opens, installed by them when
    // they exist: the currency shop (gold page when true) and the reward pop-up.
    static inline std::function<void(engine::Transform* UIRoot, bool isGold)> ShowShopType;
    static inline std::function<void(engine::GameObject& popUp, bool isCash, int value)> RewardPanelShow;

    // Raised by the currency shop when it has changed the currencies and when it closes.
    static inline Void_NoneHandler E_UpdateMoneyData;
    static inline Void_NoneHandler E_Cancel;

    static GameMode GameModeCommit(int level);
    // The level button's picture of a level.
    static const char* LevelSpriteName(int level);

    GameMenuController();
    ~GameMenuController() override;

    void InitiateName() override;
    void UseMVC() override;
    void start() override;
    void update() override;
    void onDestroy() override;

    void InitiateData();
    void InitiateUI();
    void RegisterAllOfButton();
    void RegisterShopManagerEvent();

    void UpdateButtonsState(int cityID);
    void SelectTorusShow(int level);
    int CityStarChange(int city);
    void SetChestAndStarState(int city);
    void SetChestState(engine::UISprite* sprite, engine::UITweener* tween, ChestState state);
    void SetBigChestState(engine::UISprite* sprite, engine::UITweener* tween, ChestState state);
    void ChestBtnMethod_0(engine::GameObject* button);
    void ChestBtnMethod_1(engine::GameObject* button);
    void ChestBtnMethod_2(engine::GameObject* button);
    engine::Routine ChestAnimationControll(engine::TweenAlpha* tween);
    void LevelInfoShow(bool isShow, int City, int Level);
    void ChangeCity(int cityID, bool isLeft, bool isUpdate);
    void LevelControll(bool isShow);
    void ForceGuideControll();
    void SetArrowState(arrowState state);
    void SetObjDepth(engine::GameObject* target, bool isBack);
    void UpdateEquipmentReminderState();
    void SetAnchorObjShow(bool isShow);
    void CalculateStarSumCount();
    void ShowRatePanel();
    void RateCloseButtonMethod(engine::GameObject* button);
    void RateButtonMethod(engine::GameObject* button);
    void EquipmentBtnMethod(engine::GameObject* button);
    void LevelBtnMethods(engine::GameObject* button);
    void NormalBackMethod(engine::GameObject* button);

    // Whether the screens that the map's buttons lead to exist in this build.
    static bool EquipmentAvailable();
    static bool ShopAvailable();

    std::array<levelBtn, 6> levelButtons;
    std::array<ChestState, 3> chestStates{ChestState::Lock, ChestState::Lock, ChestState::Lock};
    std::array<engine::UISprite*, 3> chestSprites{};
    std::array<engine::TweenPosition*, 3> chestPostions{};
    std::array<engine::TweenAlpha*, 3> chestDescriptionTweens{};
    std::array<engine::UILabel*, 3> chestValueLabels{};

    engine::GameObject* selectTorus = nullptr;
    engine::UILabel* starValueLabel = nullptr;
    engine::GameObject* rewardPopUp = nullptr;
    InfomationUI* infomationUI = nullptr;
    engine::Transform* newsTrans = nullptr;
    engine::Transform* cur_uiCamera = nullptr;
    engine::GameObject* backButtonMain = nullptr;
    engine::GameObject* cityChangeMenu = nullptr;
    engine::GameObject* leftButton = nullptr;
    engine::GameObject* rightButton = nullptr;
    engine::GameObject* backObj = nullptr;
    engine::GameObject* infoObj = nullptr;
    engine::UISprite* equipmentButtonSprite = nullptr;
    engine::UISprite* equipmentSprite = nullptr;
    engine::GameObject* equipBtnReminder = nullptr;
    engine::Transform* guidePanelTrans = nullptr;
    engine::GameObject* equipmentArrow = nullptr;
    engine::GameObject* chestArrow = nullptr;
    std::unique_ptr<NewsController> news;
    const CSVDictionary<CSV_Equipment>* equipDic = nullptr;
    GameMenuView* view = nullptr;
    std::shared_ptr<GameMenuModel> model;

    engine::GameObject* guideEquipButton = nullptr;
    engine::UISprite* guideEquipBack = nullptr;
    engine::UISprite* guideEquipFoward = nullptr;

    bool isFightOpen = true;
    bool canClickLevelAndChest = true;
    bool isForceGuideNow = true;
    int lastLayer = 0;
    engine::Transform* lastTrans = nullptr;

private:
    void ChestClick(int index, engine::GameObject* button);
    void EndChestGuide();
    void MoveInterfaceCamera(const glm::vec3& localPosition);
    engine::GameObject* Find(const std::string& path) const;
    template <class T> T* Part(const std::string& path) const;
    bool rateShowing_ = false;
    bool equipGuideOn_ = false;
    engine::GameObject* rateObj_ = nullptr;
    engine::GameObject* shopButtons_[2]{};
    engine::GameObject* equipParent_ = nullptr;
    engine::GameObject* dataShow_ = nullptr;
    std::array<engine::GameObject*, 3> chestObjs_{};
    std::uint64_t shopMoneyHandler_ = 0;
    std::uint64_t shopCancelHandler_ = 0;
    std::uint64_t infoHandler_ = 0;
};
