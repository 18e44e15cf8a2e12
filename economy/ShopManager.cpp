/*
 * Runs the shop: a diamond page, a gold page and a question that asks whether to go to one of
 * them. GetShopManager supplies an instance with its pages hidden, and awake finds the parts and
 * wires the buttons. ShowShopType opens a page, while SetSkipPanel opens or answers the question.
 * The pay methods turn a button into a product index for Buy, which allows one purchase at a time.
 * Balances come from PlayerPrefsManager; the credit itself is made elsewhere and reaches the
 * labels through the two dynamic update methods.
 */
#include "economy/ShopManager.h"

#include "economy/EconomyTools.h"
#include "economy/RewardPopUp.h"

#include "data/PlayerPrefsManager.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/UIEventListener.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UITexture.h"
#include "framework/BackListener.h"
#include "framework/CountChange.h"
#include "framework/GameData.h"
#include "framework/ResourcesManager.h"
#include "platform/Platform.h"

namespace {
constexpr const char* kScreen = "ShopManager";
constexpr float kNoticeSeconds = 3.f;

// Uses the counter already on the label and adds one if there is none, so a template need not
// carry it. A missing label gives no counter, and the update methods then skip that currency.
CountChange* CountOn(engine::UILabel* label) {
    if (!label) return nullptr;
    auto* count = label->gameObject().getComponent<CountChange>();
    return count ? count : label->gameObject().addComponent<CountChange>();
}
} // namespace

ShopManager* ShopManager::GetShopManager(engine::Transform* UIRoot) {
    if (engine::World* world = engine::World::current()) {
        if (engine::GameObject* existing = world->find(kObjectName);
            existing && existing->activeInHierarchy())
            if (auto* shop = existing->getComponent<ShopManager>()) return shop;
    }
    auto tpl = ResourcesManager::LoadTemplate("Shop_Parent");
    engine::GameObject* object = tpl ? tpl->instantiate(UIRoot) : nullptr;
    if (!object) {
        engine::Log::error("ShopManager: template 'Shop_Parent' cannot be instantiated");
        return nullptr;
    }
    object->setName(kObjectName);
    object->transform().setParent(UIRoot, false);
    object->transform().setLocalPosition(glm::vec3(0.f));
    object->transform().setLocalScale(glm::vec3(1.f));
    // Hides the pages but leaves the root on, so the new shop is active yet shows nothing until
    // ShowShopType or SetSkipPanel is called.
    for (engine::Transform* child : object->transform().children())
        EconomyTools::SetActiveWithChildren(&child->gameObject(), false);
    object->setActive(true);
    auto* shop = object->getComponent<ShopManager>();
    if (!shop) engine::Log::error("ShopManager: template 'Shop_Parent' has no ShopManager");
    // Called directly so that the parts are found before the caller gets the pointer, whenever the
    // engine does its own wake-up. The guard in awake makes a second call do nothing.
    if (shop) shop->awake();
    return shop;
}

void ShopManager::awake() {
    if (initiated_) return;
    initiated_ = true;
    const engine::Transform& root = transform();
    const std::string page = "Shop_Panel/BackGround_Parent/";
    CashButtonSprite = EconomyTools::Part<engine::UISprite>(root, page + "Gold_Button", kScreen);
    GemButtonSprite = EconomyTools::Part<engine::UISprite>(root, page + "Diamond_Button", kScreen);
    backGroundTexture = EconomyTools::Part<engine::UITexture>(root, "Shop_Panel/BackGround_Texture", kScreen);
    gemLabel = EconomyTools::Part<engine::UILabel>(
        root, page + "DataBackGround_Sprite/Gems_Sprite/Value_Label", kScreen);
    cashLabel = EconomyTools::Part<engine::UILabel>(
        root, page + "DataBackGround_Sprite/Cash_Sprite/Value_Label", kScreen);
    gemCount = CountOn(gemLabel);
    cashCount = CountOn(cashLabel);
    ShopBackGround = EconomyTools::Child(root, "Shop_Panel/BackGround_Parent", kScreen);
    SkipShopBackGround = EconomyTools::Child(root, "Shop_Panel/Skip_Sprite", kScreen);
    skipDescription =
        EconomyTools::Part<engine::UILabel>(root, "Shop_Panel/Skip_Sprite/Description_Label", kScreen);
    DiamondView = EconomyTools::Child(root, page + "Diamond_Parent", kScreen);
    GoldView = EconomyTools::Child(root, page + "Gold_Parent", kScreen);
    OthersPanelObj = EconomyTools::Child(root, "Shop_Panel", kScreen);
    specialCamera = EconomyTools::Child(root, "Special_Camera", kScreen);
    rewardPopUp = EconomyTools::Part<RewardPopUp>(root, "Shop_Panel/RewardPopUp", kScreen);
    noticeLabel = EconomyTools::Part<engine::UILabel>(root, page + "Notice_Label", kScreen);

    engine::Ref<ShopManager> self(this);
    // Adds one click handler to the control at a path and skips a control that is not there. The
    // raw this serves only for the lookup during awake; the stored handler keeps the checked
    // reference, so a click after the shop is gone does nothing.
    auto click = [this, self](const std::string& path,
                              std::function<void(ShopManager&, engine::GameObject&)> fn) {
        engine::GameObject* object = EconomyTools::Child(transform(), path, kScreen);
        if (!object) return;
        engine::UIEventListener::get(*object).onClick.push_back([self, fn](engine::GameObject& control) {
            if (auto* s = self.get()) fn(*s, control);
        });
    };
    click("Shop_Panel/Skip_Sprite/Yes_Button",
          [](ShopManager& s, engine::GameObject& b) { s.SkipYesBtnMethod(&b); });
    click("Shop_Panel/Skip_Sprite/No_Button",
          [](ShopManager& s, engine::GameObject& b) { s.SkipNoBtnMethod(&b); });
    click(page + "Close_Button", [](ShopManager& s, engine::GameObject& b) { s.CloseShop(&b); });
    click(page + "Diamond_Button", [](ShopManager& s, engine::GameObject&) { s.ShowShopType(false); });
    click(page + "DataBackGround_Sprite/GemToShop_Button",
          [](ShopManager& s, engine::GameObject&) { s.ShowShopType(false); });
    click(page + "Gold_Button", [](ShopManager& s, engine::GameObject&) { s.ShowShopType(true); });
    click(page + "DataBackGround_Sprite/CashToShop_Button",
          [](ShopManager& s, engine::GameObject&) { s.ShowShopType(true); });
    // Buttons are numbered from 1 and packs from 0, so Diamond_1_Button calls DiamondPay(0). The
    // lambdas copy n, since the loop variable is gone by the time of a click.
    for (int n = 1; n <= 6; ++n) {
        click(page + "Diamond_Parent/Diamond_" + std::to_string(n) + "_Button",
              [n](ShopManager& s, engine::GameObject&) { s.DiamondPay(n - 1); });
        click(page + "Gold_Parent/Gold_" + std::to_string(n) + "_Button",
              [n](ShopManager& s, engine::GameObject&) { s.GoldPay(n - 1); });
    }
}

void ShopManager::update() {
    if (noticeLeft_ <= 0.f) return;
    // Unscaled time lets the notice run out even while game time is slowed or stopped.
    noticeLeft_ -= engine::Time::unscaledDeltaTime();
    if (noticeLeft_ <= 0.f && noticeLabel) noticeLabel->gameObject().setActive(false);
}

void ShopManager::ShowShopType(bool gold) {
    Platform::HideFeatureView();
    if (backGroundTexture) backGroundTexture->gameObject().setActive(true);
    EconomyTools::SetActiveWithChildren(ShopBackGround, true);
    // These two lines must follow the activation of the background, which holds both pages and
    // would otherwise leave both switched on.
    EconomyTools::SetActiveWithChildren(GoldView, gold);
    EconomyTools::SetActiveWithChildren(DiamondView, !gold);
    // The activation above reaches the notice line too, so its state is set again from the time it
    // has left.
    if (noticeLabel) noticeLabel->gameObject().setActive(noticeLeft_ > 0.f);
    // Switched on without its children, because the question and the reward pop-up lie under the
    // same panel and must stay as they are.
    if (OthersPanelObj) OthersPanelObj->setActive(true);
    if (specialCamera) specialCamera->setActive(true);
    BackGroundTextureSet();
    UpdateCashAndGem();
    ButtonSpriteSet(gold);
    isShopShowing = true;
    engine::Ref<ShopManager> self(this);
    BackListener::PushBackMethod([self] {
        if (auto* s = self.get()) s->CloseShop(nullptr);
    });
}

void ShopManager::BackGroundTextureSet() {
    if (!backGroundTexture) return;
    // The background texture is named after the current city, with America when none is set. If
    // loading fails, the texture already there stays.
    const std::string city = GameData::curCityName.empty() ? std::string("America") : GameData::curCityName;
    if (auto texture = ResourcesManager::LoadTexture(city)) backGroundTexture->setTexture(texture);
}

// The tab of the open page takes the sprite ending in 7 and the other tab the one ending in 8.
void ShopManager::ButtonSpriteSet(bool gold) {
    EconomyTools::SetSprite(CashButtonSprite, gold ? "cash_7" : "cash_8");
    EconomyTools::SetSprite(GemButtonSprite, gold ? "gems_8" : "gems_7");
}

void ShopManager::UpdateCashAndGem() {
    const int gems = PlayerPrefsManager::Diamond();
    const int cash = PlayerPrefsManager::Gold();
    if (gemLabel) gemLabel->setText(std::to_string(gems));
    if (cashLabel) cashLabel->setText(std::to_string(cash));
    // The counters get the same amounts as the labels, with current and target equal, so no roll
    // from an earlier balance is left to run on.
    if (gemCount) {
        gemCount->isValueChange = false;
        gemCount->currentValue = gemCount->targetValue = gems;
    }
    if (cashCount) {
        cashCount->isValueChange = false;
        cashCount->currentValue = cashCount->targetValue = cash;
    }
}

// Rolls the display from the old amount to the new one. It changes no balance: the caller has
// already stored the target.
void ShopManager::UpdateCashDynamic(int current, int target) {
    if (cashCount) cashCount->SetTargetValue(current, target);
}

void ShopManager::UpdateDiamondDynamic(int current, int target) {
    if (gemCount) gemCount->SetTargetValue(current, target);
}

void ShopManager::CloseShop(engine::GameObject* button) {
    for (engine::Transform* child : transform().children())
        EconomyTools::SetActiveWithChildren(&child->gameObject(), false);
    // The root stays on so that GetShopManager can return this shop next time instead of creating
    // another.
    gameObject().setActive(true);
    isShopShowing = false;
    // A purchase the billing service never answered (cancelled there) must not keep the
    // packs dead the next time the shop opens.
    purchasePending = false;
    // The events come after the shop's own state is reset, so a handler that looks at it finds it
    // closed.
    E_SetButtonState(true);
    E_UpdateMoneyData();
    E_Cancel();
    // The back handler calls with null; only a click on the close button removes the handler here.
    if (button) BackListener::RemoveTopMethod();
}

void ShopManager::SetShopType(bool gold) {
    // Remembered because the Yes and No buttons carry no page of their own and read it when they
    // answer the question.
    isGold = gold;
    if (skipDescription) skipDescription->setText(gold ? goldStr : diamondStr);
}

// Has three outcomes. Opened, it shows the question for the given page and returns. Closed with
// isJumped, it goes on to that page. Closed without it, the whole shop is switched off. The last
// flag is ignored while opening.
void ShopManager::SetSkipPanel(bool isOpened, bool gold, bool isJumped) {
    if (isOpened) {
        SetShopType(gold);
        // A question declined before switched the whole shop off (a screen that wants the
        // shop again switches it on in its cancel handler, the fight's revive does not).
        gameObject().setActive(true);
        EconomyTools::SetActiveWithChildren(SkipShopBackGround, true);
        // Only the panel itself is switched on, so opening the question does not also open the
        // pages beneath it.
        if (OthersPanelObj) OthersPanelObj->setActive(true);
        if (specialCamera) specialCamera->setActive(true);
        E_SetButtonState(false);
        engine::Ref<ShopManager> self(this);
        BackListener::PushBackMethod([self] {
            if (auto* s = self.get()) s->SkipNoBtnMethod(nullptr);
        });
        engine::Log::info(std::string("shop: asking to go to the ") + (gold ? "gold" : "diamond") + " page");
        return;
    }
    EconomyTools::SetActiveWithChildren(SkipShopBackGround, false);
    if (isJumped) {
        EconomyTools::SetActiveWithChildren(ShopBackGround, true);
        ShowShopType(gold);
    } else {
        // Declining also closes a shop page opened behind the question.
        EconomyTools::SetActiveWithChildren(&gameObject(), false);
        isShopShowing = false;
        E_SetButtonState(true);
        E_UpdateMoneyData();
    }
}

void ShopManager::SkipYesBtnMethod(engine::GameObject*) {
    // The question's back-key handler goes before the page pushes its own, so that the
    // back key then closes the page.
    BackListener::RemoveTopMethod();
    SetSkipPanel(false, isGold, true);
}

void ShopManager::SkipNoBtnMethod(engine::GameObject* button) {
    SetSkipPanel(false, isGold, false);
    // Sent after the shop is switched off, so a cancel handler can switch it on again without that
    // being undone here.
    E_Cancel();
    if (button) BackListener::RemoveTopMethod();
}

void ShopManager::DiamondPay(int index) {
    // A page has six packs, and an index outside 0 to 5 is dropped before it can reach the product
    // table.
    if (index < 0 || index > 5) return;
    Buy(index);
}

void ShopManager::GoldPay(int index) {
    if (index < 0 || index > 5) return;
    // Gold packs follow the six diamond packs in the product table: gold pack 0 is product 6 and
    // pack 5 is product 11. PurchaseCredit splits the indices at the same place, so the two must
    // change together.
    Buy(index + 6);
}

void ShopManager::Buy(int productIndex) {
    if (purchasePending) return; // one purchase at a time: a second tap does nothing
    if (!Platform::CheckNetworkAccess()) {
        Platform::ToastNetCantUse();
        return;
    }
    Platform::Billing(Platform::coinSkus[static_cast<std::size_t>(productIndex)]);
    if (!Platform::PurchasesAvailable()) {
        // No billing service answers here: nothing is charged and nothing credited.
        ShowNotice(kPurchasesUnavailable);
        return;
    }
    // Reached only when purchases are available. With no network or no billing the method has
    // already returned, and the packs stay usable.
    purchasePending = true;
}

// Called through the callback that PurchaseCredit installs, so the packs can be bought again once
// the store has answered.
void ShopManager::PurchaseFinished() {
    purchasePending = false;
}

void ShopManager::ShowNotice(const std::string& text) {
    Platform::ToastShort(text);
    // Where the platform draws toasts the toast says it; the panel's own line is for
    // platforms without them, so the sentence never shows twice.
    if (!noticeLabel || Platform::currentActivity) return;
    noticeLabel->setText(text);
    noticeLabel->gameObject().setActive(true);
    // A new notice starts the full three seconds again, and update hides the line when they are
    // used up.
    noticeLeft_ = kNoticeSeconds;
}
