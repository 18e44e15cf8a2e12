#pragma once

#include "framework/MVCName.h"
#include "framework/MVC_Controller.h"

#include "engine/core/Object.h"
#include "engine/ui/UITweener.h"

#include <glm/glm.hpp>

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class GameObject;
class TweenPosition;
class Transform;
class UILabel;
class UISprite;
} // namespace engine

struct CSV_Equipment;
template <class T> class CSVDictionary;
class DisplayControll;
class EquipControllUI;
class EquipmentCameraController;
class EquipmentModel;
class EquipmentView;
class SaleUI;
class ShopManager;
class SkillShowModel;
class SkillUI;

// The equipment screen: the five suits on the suit board, bought with diamonds or claimed
// free once the previous suit reaches level 8, equipped, and upgraded with gold up to
// level 8; the forced first-upgrade guide, the day's sale pop-up, the shop shortcuts, the
// skill list of the suit and its 3D demonstration.
//
// Scene data (paths from the scene root or names): "suitBtnSprites" (the five selectors in
// suit order, each named prefix + "_" + suit number), "upgradeBack", "upgradeFoward",
// "buyback", "buyFoward" (the two buttons' background and caption sprites, paths below
// this object), "displayControll", "equipCamera", "playerTween", "RenderTransfrom",
// "skillShowModel".
class EquipmentController : public MVC_Controller {
public:
    enum class suitEnum { white = 1, black = 2, red = 3, spider = 4, blue = 5 };
    // Flags held in curButtonState.
    enum ButtonState : int { none = 0, suit = 1, upgradeAndEquip = 2, upgradePop = 4 };
    enum class arrow { upgrade = 0, upgradeConfirm = 1, back = 2, none = 3 };

    static constexpr int kSuitCount = 5;
    static constexpr int kTopLevel = 8;

    void InitiateName() override { _name = MVCName::Equipment; }
    void UseMVC() override;
    void declareFields(engine::SceneFields& f) override;
    void start() override;

    // Start-up steps.
    void InitiateData();
    void InitiateTweenPositionData();
    void RegisterAllOfButtons();
    void GuideControll();
    void SalePopUpController();

    void ChangeSuitShow(int S);
    void UpdateCombinedBtnState(int S);
    void UpdateGradePopUpPanelData();

    // Control actions (the control that called, or nullptr for the back key).
    void BackButtonMethod(engine::GameObject* button);
    void SuitButtonMethod(engine::GameObject* button);
    void EquipButtonMethod(engine::GameObject* button);
    void BuyButtonMethod(engine::GameObject* button);
    void GetBtnMethod(engine::GameObject* button);
    void UpgradeButtonMethod(engine::GameObject* button);
    void UpgradePopCancelMethod(engine::GameObject* button);
    void UpgradePopConfirmMethod(engine::GameObject* button);

    // Skill demonstration.
    void SkillShow(const std::string& s1, const std::string& s2, const std::string& s3);
    void SkillShowAnimationFinish();
    void SkillShowDone();

    void SetDepthShow(engine::GameObject* target, bool isback);
    void SetArrowState(arrow which);
    void StarFinishEvent();

    // The first skill set of each suit, selected when the suit is equipped.
    static int FirstSkillIndex(int suitID);
    // The diamond price of a suit, its top level and the gold of the next level.
    int SuitPrice(int S) const;
    int TopLevel(int S) const;

    std::shared_ptr<EquipmentModel> model;
    EquipmentView* view = nullptr;

    int curButtonState = suit | upgradeAndEquip;
    bool isGuideUpgrade = false;
    bool canClickBackButton = true;
    bool canClickBuyButton = true;
    bool canClickEquipBtn = true;
    bool canClickUpgradeAndCancelBtn = true;
    engine::Transform* tempTrans = nullptr;

    const CSVDictionary<CSV_Equipment>* equipDic = nullptr;
    ShopManager* shopManager = nullptr;
    engine::GameObject* buyButton = nullptr;
    engine::GameObject* gemObj = nullptr;
    engine::UILabel* gemValue = nullptr;
    engine::UISprite* diamondSprite = nullptr;
    engine::GameObject* orObj = nullptr;
    engine::GameObject* equipButtonObj = nullptr;
    engine::GameObject* upgradeButtonObj = nullptr;
    engine::GameObject* upgradeConfirmButton = nullptr;
    engine::GameObject* backButton = nullptr;
    engine::GameObject* guidePanel = nullptr;
    engine::GameObject* arrowParent = nullptr;
    engine::GameObject* upgradeArrow = nullptr;
    engine::GameObject* upgradeConfirmArrow = nullptr;
    engine::GameObject* backArrow = nullptr;
    engine::GameObject* StarLevel = nullptr;
    engine::Transform* upperTrans = nullptr;
    engine::Transform* skillTrans = nullptr;
    glm::vec3 upperOrignPos{0.f};
    glm::vec3 skillOrignPos{0.f};
    SkillUI* skillUI = nullptr;
    engine::GameObject* combinedBtn = nullptr;
    engine::UISprite* combinedBtnSprite = nullptr;
    engine::UISprite* suitMiniIcon = nullptr;
    engine::UILabel* LevelLabel = nullptr;
    engine::UISprite* starSprite = nullptr;
    engine::Transform* equipmentBoardTrans = nullptr;
    glm::vec3 equipmentBoranPos{0.f};
    engine::TweenPosition* equipBoardTween = nullptr;
    engine::TweenPosition* leftEquipBtnTween = nullptr;
    EquipControllUI* equipControllUI = nullptr;
    SaleUI* saleUI = nullptr;

    std::vector<engine::UISprite*> suitBtnSprites;
    engine::UISprite* upgradeBack = nullptr;
    engine::UISprite* upgradeFoward = nullptr;
    engine::UISprite* buyback = nullptr;
    engine::UISprite* buyFoward = nullptr;
    DisplayControll* displayControll = nullptr;
    EquipmentCameraController* equipCamera = nullptr;
    engine::TweenPosition* playerTween = nullptr;
    engine::Transform* RenderTransfrom = nullptr;
    SkillShowModel* skillShowModel = nullptr;

    engine::UITweener::CallbackId finishDelegate = 0;
    std::string skill_1, skill_2, skill_3;

private:
    void FindSceneEditorParts();
    void EquipSuit(int S);
    // Ends the forced guide early (the first upgrade could not be paid).
    void EndGuideWithoutUpgrade();
    void ModelShow();
    static bool Has(int flags, int flag) { return (flags & flag) != 0; }

    std::vector<std::string> suitBtnPaths_;
    std::string upgradeBackPath_, upgradeFowardPath_, buybackPath_, buyFowardPath_;
    std::string displayControllPath_, equipCameraPath_, playerTweenPath_, renderTransfromPath_,
        skillShowModelPath_;
    engine::Ref<EquipmentController> self_;
};
