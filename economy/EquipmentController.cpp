/*
 * Runs the equipment screen: choosing, equipping, buying, claiming and upgrading suits, the
 * upgrade guide and the skill demonstration. After start has found the parts and wired the events,
 * presses change the model or the stored progress and ChangeSuitShow redraws from them. curSuitID
 * is the suit on show, which may differ from the worn one. curButtonState holds flags that decide
 * which presses count, so a handler that opens a pop-up sets it and the closing path must put it
 * back. Handlers given to other objects hold a reference to this screen and test it before use.
 */
#include "economy/EquipmentController.h"

#include "economy/DisplayControll.h"
#include "economy/EconomyTools.h"
#include "economy/EconomyWallet.h"
#include "economy/EquipControllUI.h"
#include "economy/EquipmentCameraController.h"
#include "economy/EquipmentModel.h"
#include "economy/EquipmentView.h"
#include "economy/SaleUI.h"
#include "economy/ShopManager.h"
#include "economy/SkillShowModel.h"
#include "economy/SkillUI.h"

#include "data/CSVManager.h"
#include "data/PlayerInfo.h"
#include "data/PlayerPrefsManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneFields.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/ui/TweenAlpha.h"
#include "engine/ui/TweenPosition.h"
#include "engine/ui/UIBoxCollider.h"
#include "engine/ui/UIEventListener.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UISprite.h"
#include "framework/BackListener.h"
#include "framework/GuideState.h"
#include "framework/MVC_MainController.h"
#include "framework/SceneManager.h"
#include "framework/SceneName.h"
#include "platform/MyFlurry.h"

#include <cmath>
#include <sstream>

namespace {
constexpr const char* kScreen = "EquipmentController";
// The literal is split because a hex escape takes in all hex digits that follow: written as one
// string, the e would join the escape and give a different character.
const std::string kUpgradeButton = std::string("Updat\x01") + "e_Button";

// A float as the default text of a float: at most 7 significant digits (1.1 × 100 → 110).
std::string FloatText(float value) {
    std::ostringstream out;
    out.precision(7);
    out << value;
    return out.str();
}

// Rounded to the nearest integer, halves to even.
int RoundHalfEven(double value) {
    // nearbyint follows the current rounding mode, which is to even by default: 2.5 gives 2 and
    // 3.5 gives 4.
    return static_cast<int>(std::nearbyint(value));
}

// Turns an object's click area on or off without hiding it; a null object or one without a box
// collider is left alone.
void SetCollider(engine::GameObject* object, bool on) {
    if (!object) return;
    if (auto* c = object->getComponent<engine::UIBoxCollider>()) c->setEnabled(on);
}

void SetLayerRecursively(engine::GameObject& object, int layer) {
    object.setLayer(layer);
    for (engine::Transform* child : object.transform().children())
        SetLayerRecursively(child->gameObject(), layer);
}

// Searches the current world, not this screen's branch. An empty path gives null silently, while a
// missing object and a missing component both end in the same logged error.
template <class T> T* FindInScene(const std::string& path) {
    if (path.empty()) return nullptr;
    engine::World* world = engine::World::current();
    engine::GameObject* object = world ? world->find(path) : nullptr;
    T* c = object ? object->getComponent<T>() : nullptr;
    if (!c) engine::Log::error(std::string(kScreen) + ": no scene part '" + path + "'");
    return c;
}
} // namespace

// The model and view kept here are the ones the other methods read. start looks up whichever
// pointer is still null and gives up if one cannot be found.
void EquipmentController::UseMVC() {
    auto& registry = MVC_MainController::Instance();
    registry.RegisterController<EquipmentController>(&gameObject());
    model = registry.RegisterModel<EquipmentModel>();
    view = registry.RegisterView<EquipmentView>(&gameObject());
}

// These fields hold paths, not objects; FindSceneEditorParts resolves them. The selectors and the
// four button sprites are searched below this screen, the other five in the whole world.
void EquipmentController::declareFields(engine::SceneFields& f) {
    f.add("suitBtnSprites", suitBtnPaths_);
    f.add("upgradeBack", upgradeBackPath_, std::string());
    f.add("upgradeFoward", upgradeFowardPath_, std::string());
    f.add("buyback", buybackPath_, std::string());
    f.add("buyFoward", buyFowardPath_, std::string());
    f.add("displayControll", displayControllPath_, std::string());
    f.add("equipCamera", equipCameraPath_, std::string());
    f.add("playerTween", playerTweenPath_, std::string());
    f.add("RenderTransfrom", renderTransfromPath_, std::string());
    f.add("skillShowModel", skillShowModelPath_, std::string());
}

// Gives the index where a suit's skills start: suit 3 gives 4, suit 4 gives 6 and suit 5 gives 9.
// The steps are uneven, so the table is needed; a number outside 1 to 5 gives 0.
int EquipmentController::FirstSkillIndex(int suitID) {
    static constexpr std::array<int, 5> first = {0, 2, 4, 6, 9};
    return suitID >= 1 && suitID <= 5 ? first[static_cast<std::size_t>(suitID - 1)] : 0;
}

int EquipmentController::SuitPrice(int S) const {
    const CSV_Equipment* row = equipDic ? equipDic->Find(S) : nullptr;
    return row ? row->PriceValue : 0;
}

// The highest level is the last index of the AttackSpeed list, so nine entries give 8. An unknown
// suit gives 0 and an empty list -1, and for levels from 0 up both make the upgrade methods
// refuse.
int EquipmentController::TopLevel(int S) const {
    const CSV_Equipment* row = equipDic ? equipDic->Find(S) : nullptr;
    return row ? static_cast<int>(row->AttackSpeed.size()) - 1 : 0;
}

// The order matters. self_ comes first because later steps copy it into handlers, InitiateData
// precedes the first ChangeSuitShow because that needs the table and the parts, and GuideControll
// precedes SalePopUpController, which stays quiet during the guide.
void EquipmentController::start() {
    self_.reset(this);
    if (!model) model = MVC_MainController::Instance().GetModel<EquipmentModel>(MVCName::Equipment);
    if (!view) view = gameObject().getComponent<EquipmentView>();
    if (!model || !view) {
        engine::Log::error("EquipmentController: the screen did not register its model and view");
        return;
    }
    view->InitiateView();                                                              // 1
    InitiateData();                                                                    // 2
    view->UpdateData();                                                                // 3
    RegisterAllOfButtons();                                                            // 4
    if (equipmentBoardTrans) equipmentBoranPos = equipmentBoardTrans->localPosition(); // 5
    engine::Ref<EquipmentController> self = self_;
    // UpgradePopConfirmMethod does not redraw the suit itself, so a raised level reaches the stars
    // and labels through this redraw.
    view->E_StarAnimationFinish.Add([self] { // 6
        if (auto* c = self.get()) c->ChangeSuitShow(c->model->curSuitID);
    });
    GuideControll();                                     // 7
    const int worn = PlayerPrefsManager::CurEquipSuit(); // 8
    // ChangeSuitShow takes the suit as an argument and leaves curSuitID alone, so callers set
    // both.
    ChangeSuitShow(worn);
    model->curSuitID = worn;
    // The base back action ends in the same method as the Back button, so canClickBackButton
    // guards both.
    BackListener::ChangeBaseBack([self] { // 9
        if (auto* c = self.get()) c->BackButtonMethod(nullptr);
    });
    SalePopUpController(); // 10
}

void EquipmentController::FindSceneEditorParts() {
    suitBtnSprites.clear();
    for (const std::string& path : suitBtnPaths_) {
        engine::Transform* t = transform().find(path);
        auto* s = t ? t->gameObject().getComponent<engine::UISprite>() : nullptr;
        if (!s) engine::Log::error(std::string(kScreen) + ": no suit selector '" + path + "'");
        // A missing selector is stored as null instead of being skipped, because ChangeSuitShow
        // treats entry i as suit i + 1; dropping one would shift the icons of the suits after it.
        suitBtnSprites.push_back(s);
    }
    auto sprite = [this](const std::string& path) -> engine::UISprite* {
        return path.empty() ? nullptr : EconomyTools::Part<engine::UISprite>(transform(), path, kScreen);
    };
    upgradeBack = sprite(upgradeBackPath_);
    upgradeFoward = sprite(upgradeFowardPath_);
    buyback = sprite(buybackPath_);
    buyFoward = sprite(buyFowardPath_);
    displayControll = FindInScene<DisplayControll>(displayControllPath_);
    equipCamera = FindInScene<EquipmentCameraController>(equipCameraPath_);
    playerTween = FindInScene<engine::TweenPosition>(playerTweenPath_);
    if (engine::World* world = engine::World::current(); world && !renderTransfromPath_.empty())
        if (engine::GameObject* g = world->find(renderTransfromPath_)) RenderTransfrom = &g->transform();
    skillShowModel = FindInScene<SkillShowModel>(skillShowModelPath_);
}

// Must run after self_ is set, since the event handlers below copy it, and before the first suit
// is drawn, because drawing moves blocks whose starting places are recorded at the end.
void EquipmentController::InitiateData() {
    equipDic = &CSVManager::Instance().CSV_EquipmentDic;
    FindSceneEditorParts();
    const engine::Transform& root = transform();
    const std::string board = "EquipmentBackBord_Sprite/";
    buyButton = EconomyTools::Child(root, board + "Buy_Button", kScreen);
    gemObj = EconomyTools::Child(root, board + "Buy_Button/Gem_Sprite", kScreen);
    diamondSprite = EconomyTools::Part<engine::UISprite>(root, board + "Buy_Button/Gem_Sprite", kScreen);
    gemValue = EconomyTools::Part<engine::UILabel>(root, board + "Buy_Button/Gem_Sprite/Gem_Label", kScreen);
    orObj = EconomyTools::Child(root, board + "OR_Label", kScreen);
    equipButtonObj = EconomyTools::Child(root, board + "Equip_Button", kScreen);
    upgradeButtonObj = EconomyTools::Child(root, board + kUpgradeButton, kScreen);
    upgradeConfirmButton = EconomyTools::Child(root, "Panel_1/Upgrade_PopUp/Confirm_Button", kScreen);
    backButton = EconomyTools::Child(root, "UpUI_Parent/Back_Button", kScreen);
    guidePanel = EconomyTools::Child(root, "Guide_Panel", kScreen);
    arrowParent = EconomyTools::Child(root, "Guide_Panel/ArrowsParent", kScreen);
    upgradeArrow = EconomyTools::Child(root, "Guide_Panel/ArrowsParent/Upgrade", kScreen);
    upgradeConfirmArrow = EconomyTools::Child(root, "Guide_Panel/ArrowsParent/UpgradeConfirm", kScreen);
    backArrow = EconomyTools::Child(root, "Guide_Panel/ArrowsParent/Back", kScreen);
    StarLevel = EconomyTools::Child(root, board + "UpperParent/StarLevel_Parent", kScreen);
    if (auto* g = EconomyTools::Child(root, board + "UpperParent", kScreen)) upperTrans = &g->transform();
    skillUI = EconomyTools::Part<SkillUI>(root, board + "SkillBackGround_Panel", kScreen);
    if (skillUI) skillTrans = &skillUI->transform();
    combinedBtn = EconomyTools::Child(root, board + "Get_Button", kScreen);
    combinedBtnSprite = EconomyTools::Part<engine::UISprite>(root, board + "Get_Button", kScreen);
    suitMiniIcon = EconomyTools::Part<engine::UISprite>(root, board + "Get_Button/MiniIcon", kScreen);
    LevelLabel = EconomyTools::Part<engine::UILabel>(root, board + "Get_Button/Label", kScreen);
    starSprite = EconomyTools::Part<engine::UISprite>(root, board + "Get_Button/Star", kScreen);
    if (auto* g = EconomyTools::Child(root, "EquipmentBackBord_Sprite", kScreen)) {
        equipmentBoardTrans = &g->transform();
        equipBoardTween = g->getComponent<engine::TweenPosition>();
    }
    leftEquipBtnTween = EconomyTools::Part<engine::TweenPosition>(root, "Button_500", kScreen);
    equipControllUI = EconomyTools::Part<EquipControllUI>(root, "PlayerControll", kScreen);
    saleUI = EconomyTools::Part<SaleUI>(root, "Sale_Panel", kScreen);

    shopManager = ShopManager::GetShopManager(&gameObject().transform());
    engine::Ref<EquipmentController> self = self_;
    if (shopManager) {
        // Lets the shop block and release the pop-up's Confirm button; UpgradePopConfirmMethod
        // tests the flag.
        shopManager->E_SetButtonState.Add([self](bool b) {
            if (auto* c = self.get()) c->canClickUpgradeAndCancelBtn = b;
        });
        shopManager->E_UpdateMoneyData.Add([self] {
            if (auto* c = self.get(); c && c->view) c->view->UpdateData();
        });
        engine::Ref<ShopManager> shop(shopManager);
        // When the shop is cancelled, the preview is dressed in the selected suit again and the
        // screen returns to its normal state, in which both the selectors and the upgrade button
        // respond.
        shopManager->E_Cancel.Add([self, shop] {
            EquipmentController* c = self.get();
            if (!c) return;
            c->ModelShow();
            if (ShopManager* s = shop.get()) s->gameObject().setActive(true);
            c->curButtonState = suit | upgradeAndEquip;
        });
    }
    // Needs the tweens and RenderTransfrom found above, and has to read the tweens' values before
    // any of them has played.
    InitiateTweenPositionData();
    if (skillUI) {
        skillUI->E_PlayButton.Add([self](const std::string& a, const std::string& b, const std::string& d) {
            if (auto* c = self.get()) c->SkillShow(a, b, d);
        });
    }
    if (skillShowModel) {
        skillShowModel->E_SkillShowDone.Add([self] {
            if (auto* c = self.get()) c->SkillShowDone();
        });
    }
    // ChangeSuitShow works from these two places, so recording them after its first call would
    // take a shifted place as the origin.
    if (upperTrans) upperOrignPos = upperTrans->localPosition();
    if (skillTrans) skillOrignPos = skillTrans->localPosition();
}

// Sets where the board, the left button and the preview model slide when a skill demonstration
// starts. Each tween starts at its present value, so playing it in reverse brings the part back to
// its place in the scene.
void EquipmentController::InitiateTweenPositionData() {
    engine::UIRoot* uiRoot = gameObject().getComponent<engine::UIRoot>();
    if (!uiRoot) uiRoot = engine::UIRoot::current();
    const float H =
        static_cast<float>(uiRoot ? uiRoot->activeHeight() : engine::UIRoot::kDefaultActiveHeight);
    const float h = static_cast<float>(engine::Screen::height());
    const float w = static_cast<float>(engine::Screen::width());
    // Half the screen width in UI units. With an active height of 640 on a 1280 x 720 screen, 640
    // / 720 * 1280 is cut to 1137 and half of it to 568, so the board ends at x 768 and the left
    // button at -768.
    const int half = static_cast<int>(H / h * w) / 2;
    if (equipBoardTween) {
        equipBoardTween->from = equipBoardTween->value();
        equipBoardTween->to = equipBoardTween->from;
        equipBoardTween->to.x = static_cast<float>(half + 200);
    }
    if (leftEquipBtnTween) {
        leftEquipBtnTween->from = leftEquipBtnTween->value();
        leftEquipBtnTween->to = leftEquipBtnTween->from;
        leftEquipBtnTween->to.x = static_cast<float>(-half - 200);
    }
    if (playerTween) {
        playerTween->from = playerTween->value();
        playerTween->to = playerTween->from;
        engine::Camera* camera = engine::Camera::main();
        if (camera && RenderTransfrom) {
            // The world x of the screen's edge depends on the distance from the camera, so the
            // model's depth along z goes into the conversion. The end lies one world unit beyond
            // viewport x 0. Without a camera or RenderTransfrom it stays equal to the start.
            const float depth = RenderTransfrom->position().z - camera->transform().position().z;
            const glm::vec3 edge = camera->viewportToWorldPoint(glm::vec3(0.f, 0.f, depth));
            playerTween->to.x = edge.x - 1.f;
        }
    }
}

void EquipmentController::RegisterAllOfButtons() {
    engine::Ref<EquipmentController> self = self_;
    using Action = void (EquipmentController::*)(engine::GameObject*);
    // Shared wiring for clicks: the member function is called if the screen still exists, with the
    // clicked object as its argument. Null objects are skipped, so a control missing from the
    // scene does not stop the rest from being connected.
    auto click = [self](engine::GameObject* object, Action action) {
        if (!object) return;
        engine::UIEventListener::get(*object).onClick.push_back([self, action](engine::GameObject& control) {
            if (auto* c = self.get()) (c->*action)(&control);
        });
    };
    const engine::Transform& root = transform();
    click(backButton, &EquipmentController::BackButtonMethod);
    click(equipButtonObj, &EquipmentController::EquipButtonMethod);
    click(upgradeButtonObj, &EquipmentController::UpgradeButtonMethod);
    if (upgradeButtonObj) {
        engine::Ref<engine::UISprite> back(upgradeBack), fore(upgradeFoward);
        engine::UIEventListener::get(*upgradeButtonObj)
            .onPress.push_back([self, back, fore](engine::GameObject&, bool pressed) {
                auto* c = self.get();
                // Follows the same flag as UpgradeButtonMethod, so the button does not look
                // pressed while the upgrade pop-up has taken over the state.
                if (!c || !Has(c->curButtonState, upgradeAndEquip)) return;
                EconomyTools::SetSprite(back.get(), pressed ? "button_2" : "button");
                EconomyTools::SetSprite(fore.get(), pressed ? "button_Upgrade2" : "button_Upgrade");
            });
    }
    click(EconomyTools::Child(root, "Panel_1/Upgrade_PopUp/Cancel_Button", kScreen),
          &EquipmentController::UpgradePopCancelMethod);
    click(upgradeConfirmButton, &EquipmentController::UpgradePopConfirmMethod);
    auto shopShortcut = [this, self](const std::string& path, bool isGold) {
        engine::GameObject* object = EconomyTools::Child(transform(), path, kScreen);
        if (!object) return;
        engine::UIEventListener::get(*object).onClick.push_back([self, isGold](engine::GameObject&) {
            auto* c = self.get();
            // The shortcuts do nothing during the upgrade guide, so the player cannot leave its
            // steps for the shop.
            if (!c || c->isGuideUpgrade || !c->shopManager) return;
            c->shopManager->ShowShopType(isGold);
        });
    };
    shopShortcut("UpUI_Parent/Data_Sprite/GemToShop_Button", false);
    shopShortcut("UpUI_Parent/Data_Sprite/CashToShop_Button", true);
    click(buyButton, &EquipmentController::BuyButtonMethod);
    if (buyButton) {
        engine::Ref<engine::UISprite> back(buyback), fore(buyFoward), gem(diamondSprite);
        engine::Ref<engine::UILabel> price(gemValue);
        engine::UIEventListener::get(*buyButton)
            .onPress.push_back([self, back, fore, gem, price](engine::GameObject&, bool pressed) {
                auto* c = self.get();
                if (!c || !Has(c->curButtonState, upgradeAndEquip)) return;
                EconomyTools::SetSprite(back.get(), pressed ? "button_2" : "button");
                EconomyTools::SetSprite(fore.get(), pressed ? "button_BUY2" : "button_BUY");
                EconomyTools::SetSprite(gem.get(), pressed ? "gems__2" : "gems__1");
                if (auto* l = price.get())
                    l->setColor(pressed ? glm::vec4(1.f) : glm::vec4(0.f, 0.f, 0.f, 1.f));
            });
    }
    // The selector sprites are themselves the clickable objects. SuitButtonMethod reads the suit
    // from the clicked object's name, not from its place in this list, so the two must agree.
    for (engine::UISprite* selector : suitBtnSprites)
        if (selector) click(&selector->gameObject(), &EquipmentController::SuitButtonMethod);
    click(combinedBtn, &EquipmentController::GetBtnMethod);
    if (combinedBtn) {
        engine::Ref<engine::UISprite> back(combinedBtnSprite), star(starSprite);
        engine::UIEventListener::get(*combinedBtn)
            .onPress.push_back([back, star](engine::GameObject&, bool pressed) {
                EconomyTools::SetSprite(back.get(), pressed ? "button_149_2" : "button");
                EconomyTools::SetSprite(star.get(), pressed ? "star_4" : "star_3");
            });
    }
}

void EquipmentController::ModelShow() {
    if (displayControll && model) displayControll->modelShow(model->curSuitID);
}

// Redraws the screen for suit S from the table and the stored progress. The same objects serve all
// suits, so a part shown in one branch has to be hidden in the other, or it would keep the look of
// the suit before. An unknown suit is logged and leaves the screen as it was.
void EquipmentController::ChangeSuitShow(int S) {
    const CSV_Equipment* row = equipDic ? equipDic->Find(S) : nullptr;
    if (!row) {
        engine::Log::error(std::string(kScreen) + ": suit " + std::to_string(S) +
                           " is not in the equipment table");
        return;
    }
    // 1. Selectors.
    for (std::size_t i = 0; i < suitBtnSprites.size(); ++i) {
        const int k = static_cast<int>(i) + 1;
        // For S = 2 the first three names are equip_icon_1_2, equip_icon_2 and equip_icon_3_2: the
        // suffix marks the suits that are not selected.
        EconomyTools::SetSprite(suitBtnSprites[i], "equip_icon_" + std::to_string(k) + (k == S ? "" : "_2"));
    }
    // 2. Model.
    if (displayControll) displayControll->modelShow(S);
    // 3. Name and speeds at the suit's level.
    const int L = PlayerPrefsManager::GetSuitLevel(S);
    const int top = static_cast<int>(row->AttackSpeed.size()) - 1;
    // Holds the stored level within the table: with nine entries, a level of 10 is read as 8. An
    // empty list makes top -1, and the inner max then keeps the upper bound from falling below the
    // lower one, which std::clamp does not allow.
    const int shown = std::clamp(L, 0, std::max(top, 0));
    // MoveSpeed may be shorter than AttackSpeed, so the index is also held to the given list's own
    // last entry; an empty list reads as 0.
    auto at = [shown](const std::vector<float>& v) {
        return v.empty() ? 0.f : v[std::min(static_cast<std::size_t>(shown), v.size() - 1)];
    };
    if (view->suitNameLabel) view->suitNameLabel->setText(row->SuitName);
    if (view->AttackSpeed_Label) view->AttackSpeed_Label->setText(FloatText(at(row->AttackSpeed) * 100.f));
    if (view->MoveSpeed_Label) view->MoveSpeed_Label->setText(FloatText(at(row->MoveSpeed) * 100.f));
    // 4. Free claim.
    UpdateCombinedBtnState(S);
    // 5. Layout.
    if (upperTrans && skillTrans) {
        // Suits below 4 use a lower layout. The skill block is placed from its recorded position,
        // so choosing such suits repeatedly does not push it down by another 30.
        if (S < 4) {
            upperTrans->setLocalPosition(glm::vec3(0.f, -20.f, 0.f));
            skillTrans->setLocalPosition(skillOrignPos - glm::vec3(0.f, 30.f, 0.f));
        } else {
            upperTrans->setLocalPosition(upperOrignPos);
            skillTrans->setLocalPosition(skillOrignPos);
        }
    }
    // 6. Stars and the upgrade button.
    const bool owned = PlayerPrefsManager::GetHaveSuit(S);
    bool upgradeShows = false;
    if (owned) {
        if (view->StarLevelParent) view->StarLevelParent->setActive(true);
        for (int k = 0; k < 8; ++k) {
            engine::UISprite* star = view->starSprites[static_cast<std::size_t>(k)];
            if (!star) continue;
            star->gameObject().setActive(true);
            // At level 3 the stars with index 0, 1 and 2 are filled and the other five are empty.
            star->setSpriteName(k < L ? "star_1" : "star_2");
            star->makePixelPerfect();
        }
        // Two limits apply, the eight stars and the table's last level: with a top of 8 the button
        // shows at 7 and is gone at 8, and a shorter table ends it earlier.
        upgradeShows = L <= 7 && L < top;
    } else if (view->StarLevelParent) {
        view->StarLevelParent->setActive(false);
    }
    if (upgradeButtonObj) EconomyTools::SetActiveWithChildren(upgradeButtonObj, upgradeShows);
    if (equipButtonObj) {
        // With no upgrade button beside it, the equip button moves to x 0 and keeps its height.
        equipButtonObj->transform().setLocalPosition(
            upgradeShows ? view->EquipNormalPos : glm::vec3(0.f, view->EquipNormalPos.y, 0.f));
    }
    // 7. Ownership.
    if (owned) {
        if (view->LevelLimitObj) view->LevelLimitObj->setActive(false);
        if (buyButton) buyButton->setActive(false);
        if (gemObj) gemObj->setActive(false);
        if (orObj) orObj->setActive(false);
        if (equipButtonObj) {
            EconomyTools::SetActiveWithChildren(equipButtonObj, true);
            // The worn suit keeps a visible button with a different look, but its collider is off,
            // so it cannot be clicked.
            const bool worn = S == PlayerPrefsManager::CurEquipSuit();
            EconomyTools::SetSprite(view->equipBtnSprite, worn ? "button_2" : "button");
            EconomyTools::SetSprite(view->equipTextSprite, worn ? "button_Equiped2" : "button_Equip");
            SetCollider(equipButtonObj, !worn);
        }
    } else {
        if (equipButtonObj) equipButtonObj->setActive(false);
        // Suits are sold in order: suit 1 at once, a later one when the suit before it is owned.
        // Until then a notice naming the required suit takes the place of the buy button.
        if (S == 1 || PlayerPrefsManager::GetHaveSuit(S - 1)) {
            if (buyButton) EconomyTools::SetActiveWithChildren(buyButton, true);
            if (gemObj) gemObj->setActive(true);
            if (gemValue) gemValue->setText(std::to_string(row->PriceValue));
            if (orObj) orObj->setActive(true);
            if (view->LevelLimitObj) view->LevelLimitObj->setActive(false);
        } else {
            if (buyButton) buyButton->setActive(false);
            if (orObj) orObj->setActive(false);
            if (view->LevelLimitObj) EconomyTools::SetActiveWithChildren(view->LevelLimitObj, true);
            const CSV_Equipment* previous = equipDic->Find(S - 1);
            if (view->LevelLimitLabel)
                view->LevelLimitLabel->setText("You have to own " +
                                               (previous ? previous->SuitName : std::string()) + " first ");
        }
    }
    // 8. Skill list.
    if (skillUI) skillUI->ChangeSuit(S);
}

// Offers suit S free once the suit before it has reached the top level. The button is hidden for
// suit 1, for an owned suit and while the previous one is not owned.
void EquipmentController::UpdateCombinedBtnState(int S) {
    if (!combinedBtn) return;
    const bool hidden =
        S <= 1 || PlayerPrefsManager::GetHaveSuit(S) || !PlayerPrefsManager::GetHaveSuit(S - 1);
    if (hidden) {
        EconomyTools::SetActiveWithChildren(combinedBtn, false);
        return;
    }
    EconomyTools::SetActiveWithChildren(combinedBtn, true);
    EconomyTools::SetSprite(suitMiniIcon, "equip_icon_" + std::to_string(S - 1) + "_3");
    // P is the previous suit's level. At 5 the label reads 5/8 with the 5 in red; at the top level
    // it reads 8/8 with the first 8 in green. The 8s are literal text and do not follow kTopLevel.
    const int P = PlayerPrefsManager::GetSuitLevel(S - 1);
    if (LevelLabel)
        LevelLabel->setText(P >= kTopLevel ? "[00ff00]8[-]/[000000]8[-]"
                                           : "[ff0000]" + std::to_string(P) + "[-]/[000000]8[-]");
    const bool ready = P >= kTopLevel;
    EconomyTools::SetSprite(combinedBtnSprite, ready ? "button" : "button_5");
    // Until the level is reached the button only displays progress and takes no clicks.
    SetCollider(combinedBtn, ready);
    EconomyTools::SetSprite(starSprite, "star_3");
}

void EquipmentController::BackButtonMethod(engine::GameObject*) {
    // GuideControll clears this flag too, which keeps the player on the screen until the guide's
    // last step or its early end sets it again.
    if (!canClickBackButton) return;
    canClickBackButton = false; // one scene change per press
    SceneManager::Instance().LoadScene(SceneName::GameMenuScene);
}

void EquipmentController::SuitButtonMethod(engine::GameObject* button) {
    // During the guide and while the upgrade pop-up is open, curButtonState lacks the suit flag,
    // so the selectors do nothing.
    if (!button || !Has(curButtonState, suit) || !canClickEquipBtn) return;
    const int S = EconomyTools::NumberInName(button->name());
    // A name without a readable number gives -1 and is turned away here, as are numbers above
    // kSuitCount and the suit already on show.
    if (S < 1 || S > kSuitCount || S == model->curSuitID) return;
    model->curSuitID = S;
    ChangeSuitShow(S);
}

// Stores the worn suit before redrawing, because ChangeSuitShow reads it to pick the equip
// button's look. The skill set is changed to the one at the suit's first skill index. Nothing here
// asks for a save: a caller runs this inside Pay or calls SaveNow afterwards.
void EquipmentController::EquipSuit(int S) {
    PlayerPrefsManager::CurEquipSuit(S);
    ChangeSuitShow(S);
    PlayerInfo::Instance().UpdatePlayerProperty();
    if (skillUI)
        skillUI->ChangeSkill(S, FirstSkillIndex(S));
    else
        SkillUI::StoreSkillSet(FirstSkillIndex(S));
}

void EquipmentController::EquipButtonMethod(engine::GameObject*) {
    const int S = model->curSuitID;
    // Without this check, a click on the worn suit would run EquipSuit again and put its skills
    // back to the first set.
    if (!PlayerPrefsManager::GetHaveSuit(S) || S == PlayerPrefsManager::CurEquipSuit()) return;
    EquipSuit(S);
    EconomyWallet::SaveNow();
}

void EquipmentController::BuyButtonMethod(engine::GameObject*) {
    if (!canClickBuyButton) return;
    const int S = model->curSuitID;
    // Already bought (a second click on a button that is going away) or not yet for sale.
    if (PlayerPrefsManager::GetHaveSuit(S) || (S > 1 && !PlayerPrefsManager::GetHaveSuit(S - 1))) return;
    const int P = SuitPrice(S);
    // Pay runs the credit before it returns, so capturing this is enough. Ownership is set first
    // because EquipSuit redraws the screen and reads it. If Pay refuses, the credit has not run
    // and no suit is given.
    const bool bought = EconomyWallet::Pay(EconomyWallet::Currency::Diamond, P, [this, S] {
        PlayerPrefsManager::SetHaveSuit(S, true);
        EquipSuit(S);
    });
    if (!bought) {
        if (shopManager) shopManager->SetSkipPanel(true, false, true);
        return;
    }
    ChangeSuitShow(S);
    // Pay writes the charge after the credit, so the view's figures are refreshed here and not
    // inside the credit.
    view->UpdateData();
}

// Claims the suit without a charge, after repeating the conditions under which
// UpdateCombinedBtnState makes the button clickable. Pay is not involved, so the method saves by
// itself.
void EquipmentController::GetBtnMethod(engine::GameObject*) {
    const int S = model->curSuitID;
    if (S <= 1 || PlayerPrefsManager::GetHaveSuit(S)) return;
    if (PlayerPrefsManager::GetSuitLevel(S - 1) < kTopLevel || !PlayerPrefsManager::GetHaveSuit(S - 1))
        return;
    PlayerPrefsManager::SetHaveSuit(S, true);
    EquipSuit(S);
    EconomyWallet::SaveNow();
}

void EquipmentController::UpgradeButtonMethod(engine::GameObject*) {
    if (!Has(curButtonState, upgradeAndEquip)) return;
    const int S = model->curSuitID;
    if (!PlayerPrefsManager::GetHaveSuit(S)) return;
    if (PlayerPrefsManager::GetSuitLevel(S) >= TopLevel(S)) return;
    EconomyTools::SetActiveWithChildren(view->UpgradePop_Obj, true);
    UpdateGradePopUpPanelData();
    if (isGuideUpgrade) {
        // tempTrans remembers one parent, so the upgrade button must go back before the confirm
        // button is lifted; in the other order it would be put under the confirm button's parent.
        SetDepthShow(upgradeButtonObj, true);
        SetArrowState(arrow::upgradeConfirm);
        SetDepthShow(upgradeConfirmButton, false);
        // Stored as done when the pop-up opens, so leaving before confirming does not bring the
        // guide back.
        PlayerPrefsManager::EquipLevelUpGuideState(static_cast<int>(GuideState::Done));
        EconomyWallet::SaveNow();
    }
    // Replaces the flags instead of adding one, so the selectors and the upgrade button stop
    // responding until the pop-up closes.
    curButtonState = upgradePop;
    engine::Ref<EquipmentController> self = self_;
    // The null argument tells UpgradePopCancelMethod that the back action called it and not the
    // Cancel button, which decides whether it removes this entry.
    BackListener::PushBackMethod([self] {
        if (auto* c = self.get()) c->UpgradePopCancelMethod(nullptr);
    });
}

void EquipmentController::UpdateGradePopUpPanelData() {
    const int S = model->curSuitID;
    const CSV_Equipment* row = equipDic ? equipDic->Find(S) : nullptr;
    if (!row) return;
    const std::size_t L = static_cast<std::size_t>(std::max(0, PlayerPrefsManager::GetSuitLevel(S)));
    // UpgradeValue[L] is the price of going from level L to L + 1, or 0 past the end of the list.
    // It is kept in the model so that Confirm charges the price shown here.
    model->upgradeCostMoney = L < row->UpgradeValue.size() ? static_cast<int>(row->UpgradeValue[L]) : 0;
    if (view->UpgradeMoneyCost_Label)
        view->UpgradeMoneyCost_Label->setText(std::to_string(model->upgradeCostMoney));
    // Shows the present value and the gain: 1.1 now and 1.15 next give C = 110 and D = 5, so the
    // text is 110 followed by a green +5. Without a next value the text is empty.
    auto line = [L](const std::vector<float>& v) {
        if (L + 1 >= v.size()) return std::string();
        const int C = RoundHalfEven(static_cast<double>(v[L]) * 100.0);
        const int D = RoundHalfEven(static_cast<double>(v[L + 1]) * 100.0 - C);
        return std::to_string(C) + "[00ff00]+" + std::to_string(D) + "[-]";
    };
    if (view->AttackValuePop_Label) view->AttackValuePop_Label->setText(line(row->AttackSpeed));
    if (view->MoveValuePop_Label) view->MoveValuePop_Label->setText(line(row->MoveSpeed));
}

void EquipmentController::UpgradePopCancelMethod(engine::GameObject* button) {
    // The guide's next step is the confirmation, so neither the Cancel button nor the back action
    // closes the pop-up during it.
    if (isGuideUpgrade) return;
    if (!Has(curButtonState, upgradePop)) return;
    EconomyTools::SetActiveWithChildren(view->UpgradePop_Obj, false);
    ModelShow();
    curButtonState = suit | upgradeAndEquip;
    if (button) BackListener::RemoveTopMethod();
}

// Charges gold and raises the level by one, then takes one of three ways out: a refused payment, a
// normal upgrade or the guide's upgrade. Each closes the pop-up and removes the back action pushed
// when it opened.
void EquipmentController::UpgradePopConfirmMethod(engine::GameObject*) {
    if (!canClickUpgradeAndCancelBtn || !Has(curButtonState, upgradePop)) return;
    const int S = model->curSuitID;
    const int L = PlayerPrefsManager::GetSuitLevel(S);
    if (L >= TopLevel(S)) return;
    const int cost = model->upgradeCostMoney;
    const bool paid = EconomyWallet::Pay(EconomyWallet::Currency::Gold, cost, [S, L] {
        PlayerPrefsManager::SetSuitLevel(S, L + 1);
        // L is the old level, so kTopLevel - 1 means this purchase reaches the top. The next suit
        // is then given as well, and since this runs inside Pay it is saved together with the
        // charge. The last suit has no successor.
        if (L == kTopLevel - 1 && S <= kSuitCount - 1) PlayerPrefsManager::SetHaveSuit(S + 1, true);
        PlayerInfo::Instance().UpdatePlayerProperty();
    });
    if (!paid) {
        BackListener::RemoveTopMethod();
        EconomyTools::SetActiveWithChildren(view->UpgradePop_Obj, false);
        // Without this the guide would keep the Back button and the skill panel locked after a
        // step the player could not pay for.
        if (isGuideUpgrade) EndGuideWithoutUpgrade();
        curButtonState = suit | upgradeAndEquip;
        if (shopManager) shopManager->SetSkipPanel(true, true, true);
        return;
    }
    view->UpdateData();
    EconomyTools::SetActiveWithChildren(view->UpgradePop_Obj, false);
    ModelShow();
    // The old level is also the zero-based index of the star just earned: going from level 2 to 3
    // fills star 2 in ChangeSuitShow.
    view->TweenAlphaSet(L);
    if (!isGuideUpgrade) {
        // During the guide this is skipped and the state stays at upgradePop, so the selectors and
        // the upgrade button remain off.
        curButtonState = suit | upgradeAndEquip;
        // Reports the first upgrade made outside the guide once; the stored flag prevents a
        // repeat.
        if (!PlayerPrefsManager::Flurry_FirstInitiatveUpgrade()) {
            MyFlurry::Initiative_upgrade();
            PlayerPrefsManager::Flurry_FirstInitiatveUpgrade(true);
            EconomyWallet::SaveNow();
        }
    }
    BackListener::RemoveTopMethod();
    if (isGuideUpgrade) {
        MyFlurry::UpgradeGuideDone();
        SetArrowState(arrow::none);
        SetDepthShow(upgradeConfirmButton, true);
        // SetDepthShow switches on what it returns, so the button is hidden again here. Opening
        // the pop-up switches it on with the rest.
        if (upgradeConfirmButton) upgradeConfirmButton->setActive(false);
        engine::GameObject* firstStar = view->starSprites[0] ? &view->starSprites[0]->gameObject() : nullptr;
        SetDepthShow(firstStar, false);
        if (engine::TweenAlpha* light = view->light_SpriteTween[0]) {
            engine::Ref<EquipmentController> self = self_;
            // The id is known only after addOnFinished returns, when the handler is already built,
            // so the handler reads it through a shared pointer. It removes itself when it runs, or
            // a later run of the same tween would repeat the guide's last step.
            auto id = std::make_shared<engine::UITweener::CallbackId>(0);
            engine::Ref<engine::TweenAlpha> lightRef(light);
            *id = light->addOnFinished([self, id, lightRef] {
                if (auto* l = lightRef.get()) l->removeOnFinished(*id);
                if (auto* c = self.get()) c->StarFinishEvent();
            });
        } else {
            // With no light tween there is no finish event to wait for, and the Back button would
            // stay locked, so the step follows at once.
            StarFinishEvent();
        }
        PlayerPrefsManager::EquipLevelUpGuideState(static_cast<int>(GuideState::Done));
        EconomyWallet::SaveNow();
    }
}

// The guide's last step: the Back button is lifted above the guide panel and works again.
// isGuideUpgrade stays set, so the shop shortcuts remain off.
void EquipmentController::StarFinishEvent() {
    SetDepthShow(backButton, false);
    SetArrowState(arrow::back);
    canClickBackButton = true;
}

void EquipmentController::EndGuideWithoutUpgrade() {
    isGuideUpgrade = false;
    SetArrowState(arrow::none);
    // The confirm button goes back to the pop-up before the guide panel is switched off; left
    // inside the panel, it would be missing the next time the pop-up opens.
    SetDepthShow(upgradeConfirmButton, true);
    if (guidePanel) EconomyTools::SetActiveWithChildren(guidePanel, false);
    canClickBackButton = true;
    if (skillUI) skillUI->canClickBtn(true);
}

void EquipmentController::GuideControll() {
    if (PlayerPrefsManager::EquipLevelUpGuideState() != static_cast<int>(GuideState::Guide)) return;
    // Leaves out the suit flag, so the upgrade button responds while the selectors do not.
    curButtonState = upgradeAndEquip;
    isGuideUpgrade = true;
    canClickBackButton = false;
    EconomyTools::SetActiveWithChildren(guidePanel, true);
    SetDepthShow(upgradeButtonObj, false);
    SetArrowState(arrow::upgrade);
    if (skillUI) skillUI->canClickBtn(false);
}

// Lifts a control onto the guide panel, or puts it back when isback is true. Lifting records the
// parent in tempTrans and overwrites the one before, so a control that must return has to do so
// before the next is lifted. The layer changes with the parent, for the whole branch.
void EquipmentController::SetDepthShow(engine::GameObject* target, bool isback) {
    if (!target || !guidePanel) return;
    EconomyTools::SetActiveWithChildren(target, true);
    if (!isback) {
        tempTrans = target->transform().parent();
        SetLayerRecursively(*target, guidePanel->layer());
        target->transform().setParent(&guidePanel->transform(), true);
    } else if (tempTrans) {
        SetLayerRecursively(*target, tempTrans->gameObject().layer());
        target->transform().setParent(tempTrans, true);
    }
    // Switched off and on after the move, so the control goes through a fresh activation under its
    // new parent and layer.
    target->setActive(false);
    target->setActive(true);
}

void EquipmentController::SetArrowState(arrow which) {
    EconomyTools::SetActiveWithChildren(arrowParent, false);
    engine::GameObject* shown = which == arrow::upgrade          ? upgradeArrow
                                : which == arrow::upgradeConfirm ? upgradeConfirmArrow
                                : which == arrow::back           ? backArrow
                                                                 : nullptr;
    if (!shown) return;
    // The parent is switched on by itself; SetActiveWithChildren here would show all the arrows at
    // once.
    if (arrowParent) arrowParent->setActive(true);
    EconomyTools::SetActiveWithChildren(shown, true);
}

// Shows the sale panel on the first, third and fifth counted visit, when n is 0, 2 and 4. The
// count stops at 5, and visits with the guide running or with suits 2 and 3 both owned are not
// counted.
void EquipmentController::SalePopUpController() {
    if (PlayerPrefsManager::GetHaveSuit(2) && PlayerPrefsManager::GetHaveSuit(3)) return;
    if (isGuideUpgrade) return;
    const int n = PlayerPrefsManager::SalePopTimesInEquipmentScene();
    if (n > 4) return;
    if ((n == 0 || n == 2 || n == 4) && saleUI) saleUI->SalePanelShow();
    PlayerPrefsManager::SalePopTimesInEquipmentScene(n + 1);
}

// Starts the demonstration by sliding the board, the left button and the preview away and moving
// the camera in. The names are stored because they are needed later, when the board's tween has
// finished.
void EquipmentController::SkillShow(const std::string& s1, const std::string& s2, const std::string& s3) {
    skill_1 = s1;
    skill_2 = s2;
    skill_3 = s3;
    if (equipBoardTween) {
        // Drops a handler left from an earlier start that has not finished, so
        // SkillShowAnimationFinish does not run twice.
        if (finishDelegate) equipBoardTween->removeOnFinished(finishDelegate);
        engine::Ref<EquipmentController> self = self_;
        finishDelegate = equipBoardTween->addOnFinished([self] {
            if (auto* c = self.get()) c->SkillShowAnimationFinish();
        });
        equipBoardTween->playForward();
    }
    if (leftEquipBtnTween) leftEquipBtnTween->playForward();
    if (playerTween) playerTween->playForward();
    if (equipCamera) equipCamera->CameraMoveStart(true);
    // Without the board's tween no finish event would come, so the demonstration begins at once.
    if (!equipBoardTween) SkillShowAnimationFinish();
}

void EquipmentController::SkillShowAnimationFinish() {
    if (skillShowModel) {
        skillShowModel->ModelShow(model->curSuitID);
        skillShowModel->ChangeState(skill_1, skill_2, skill_3);
    }
    // The same tween plays in reverse when the demonstration ends; with the handler still
    // attached, that finish would start the demonstration again.
    if (equipBoardTween && finishDelegate) equipBoardTween->removeOnFinished(finishDelegate);
    finishDelegate = 0;
    if (equipControllUI) {
        equipControllUI->EquiControllPanelShow(true);
        // 4 matches no button, so the highlight is hidden. It has to follow the line above, which
        // switches on the whole panel, highlight included.
        equipControllUI->LightPosChange(4);
        equipControllUI->SkillChange(skill_1, skill_2, skill_3);
    }
}

// Undoes SkillShow: the tweens run back to their starting values, the camera returns to its first
// position and the control panel is hidden.
void EquipmentController::SkillShowDone() {
    if (equipBoardTween) equipBoardTween->playReverse();
    if (leftEquipBtnTween) leftEquipBtnTween->playReverse();
    if (playerTween) playerTween->playReverse();
    if (equipCamera) equipCamera->CameraMoveStart(false);
    if (equipControllUI) equipControllUI->EquiControllPanelShow(false);
}
