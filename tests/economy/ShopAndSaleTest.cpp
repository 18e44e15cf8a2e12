#include "tests/economy/EconomyFixture.h"

#include "economy/RewardPopUp.h"
#include "economy/SaleUI.h"

#include "engine/core/Template.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISprite.h"
#include "framework/BackListener.h"
#include "framework/ResourcesManager.h"
#include "platform/Platform.h"

namespace {

engine::LocalDateTime At(int day, int hour, int minute = 0) {
    engine::LocalDateTime t;
    t.year = 2026;
    t.month = 3;
    t.day = 10 + day;
    t.hour = hour;
    t.minute = minute;
    return t;
}

TEST(SaleRotation, CountdownText) {
    const std::pair<std::int64_t, const char*> cases[] = {{((24 + 2) * 60 + 3) * 60 + 4, "26:03:04"},
                                                          {5 * 60, "00:05:00"},
                                                          {0, "00:00:00"},
                                                          {-3, "00:00:00"},
                                                          {9 * 3600 + 9, "09:00:09"},
                                                          {47 * 3600 + 59 * 60 + 59, "47:59:59"}};
    for (const auto& [seconds, text] : cases)
        EXPECT_EQ(SaleUI::CountdownText(seconds), text) << seconds;
}

// The offer turns every two days at 19:00, black first, whatever the hour in between.
TEST(SaleRotation, TurnsEveryTwoDaysAt19) {
    const engine::LocalDateTime anchor = At(-1, 19);
    struct Case {
        engine::LocalDateTime now;
        bool black;
        engine::LocalDateTime ends;
    };
    const Case cases[] = {
        {At(0, 10), true, At(1, 19)},    {At(1, 18, 59), true, At(1, 19)}, {At(1, 19), false, At(3, 19)},
        {At(2, 23), false, At(3, 19)},   {At(3, 19), true, At(5, 19)},     {At(6, 0), false, At(7, 19)},
        {At(7, 19, 1), true, At(9, 19)},
    };
    for (const Case& c : cases) {
        const SaleUI::Window w = SaleUI::OfferAt(anchor, engine::Clock::toUnix(c.now));
        EXPECT_EQ(w.isSaleBlack, c.black) << c.now.day << " " << c.now.hour;
        EXPECT_EQ(w.nextTime, engine::Clock::toUnix(c.ends)) << c.now.day << " " << c.now.hour;
    }
}

using SalePanel = EquipmentFixture;

// A first start at 10:00: the anchor moves to 19:00 yesterday, the black offer counts
// down to 19:00 tomorrow, and the live panel turns to the red offer when it runs out.
TEST_F(SalePanel, FirstStartBefore19RepairsTheAnchorAndTurnsLive) {
    engine::Clock::setNowForTesting(engine::Clock::toUnix(At(0, 10)));
    Open([] { PlayerPrefsManager::SalePopTimesInEquipmentScene(0); });
    SaleUI* sale = controller->saleUI;
    ASSERT_TRUE(Shown("UI Root/Sale_Panel/Sale_Popup/Sale_1"));
    EXPECT_FALSE(Shown("UI Root/Sale_Panel/Sale_Popup/Sale_2"));
    EXPECT_EQ(PlayerPrefsManager::SaleData().day, At(-1, 19).day) << "anchor repaired to yesterday";
    EXPECT_EQ(h.component<engine::UILabel>("UI Root/Sale_Panel/Sale_Popup/Clock/Label")->text(), "33:00:00");
    engine::Clock::setNowForTesting(engine::Clock::toUnix(At(1, 19)) + 1);
    h.step();
    EXPECT_FALSE(sale->isSaleBlack);
    EXPECT_TRUE(Shown("UI Root/Sale_Panel/Sale_Popup/Sale_2"));
    EXPECT_FALSE(Shown("UI Root/Sale_Panel/Sale_Popup/Sale_1"));
    EXPECT_EQ(h.component<engine::UILabel>("UI Root/Sale_Panel/Sale_Popup/Clock/Label")->text(), "47:59:59");
    // Its buy button asks the bridge for the red pack; without a native layer the panel
    // says that purchases are unavailable and nothing is credited.
    const int gold = PlayerPrefsManager::Gold();
    Tap("UI Root/Sale_Panel/Sale_Popup/Buy_Button");
    EXPECT_EQ(h.component<engine::UILabel>("UI Root/Sale_Panel/Sale_Popup/Notice_Label")->text(),
              ShopManager::kPurchasesUnavailable);
    EXPECT_EQ(PlayerPrefsManager::Gold(), gold);
    EXPECT_FALSE(PlayerPrefsManager::GetHaveSuit(3));
    // The close button closes it and takes its back handler.
    int closed = 0;
    sale->E_CloseSalePanel.Add([&] { ++closed; });
    Tap("UI Root/Sale_Panel/Sale_Popup/Close_Button");
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(Shown("UI Root/Sale_Panel"));
    EXPECT_TRUE(BackListener::backStack.empty());
}

// With one of the two sale suits owned the other one is offered, without a clock.
TEST_F(SalePanel, OwningOneSaleSuitOffersTheOther) {
    Open();
    SaleUI* sale = controller->saleUI;
    PlayerPrefsManager::SetHaveSuit(2, true);
    sale->SalePanelShow();
    EXPECT_FALSE(sale->isSaleBlack);
    EXPECT_FALSE(Shown("UI Root/Sale_Panel/Sale_Popup/Clock"));
    sale->CloseBtnMethod(nullptr);
    PlayerPrefsManager::SetHaveSuit(2, false);
    PlayerPrefsManager::SetHaveSuit(3, true);
    sale->SalePanelShow();
    EXPECT_TRUE(sale->isSaleBlack);
    EXPECT_FALSE(Shown("UI Root/Sale_Panel/Sale_Popup/Clock"));
    h.tapKey(engine::kBackKey);
    h.step(2);
    EXPECT_FALSE(Shown("UI Root/Sale_Panel")) << "the back key closes the sale";
    EXPECT_EQ(h.activeSceneName(), "EquipmentScene");
}

// The shop's pages from the currency shortcuts, its packs through the billing bridge
// (no native layer here: the shop says so and credits nothing) and its close button.
TEST_F(SalePanel, ShopPagesAndPacks) {
    Open([] { PlayerPrefsManager::Diamond(7); });
    Tap("UI Root/UpUI_Parent/Data_Sprite/GemToShop_Button");
    const std::string page = "UI Root/Shop_Parent(Clone)/Shop_Panel/BackGround_Parent/";
    ASSERT_TRUE(Shown(page + "Diamond_Parent/Diamond_3_Button"));
    EXPECT_FALSE(Shown(page + "Gold_Parent"));
    EXPECT_EQ(h.component<engine::UISprite>(page + "Diamond_Button")->spriteName(), "gems_7");
    EXPECT_EQ(h.component<engine::UILabel>(page + "DataBackGround_Sprite/Gems_Sprite/Value_Label")->text(),
              "7");
    Tap(page + "Diamond_Parent/Diamond_3_Button");
    EXPECT_TRUE(Shown(page + "Notice_Label"));
    EXPECT_EQ(PlayerPrefsManager::Diamond(), 7);
    EXPECT_FALSE(shop->IsPurchasePending()) << "nothing is waiting for an answer that cannot come";
    Tap(page + "Gold_Button");
    EXPECT_TRUE(Shown(page + "Gold_Parent/Gold_6_Button"));
    EXPECT_EQ(BackListener::backStack.size(), 2u) << "each page opened pushes a handler";
    Tap(page + "Close_Button");
    EXPECT_FALSE(shop->IsShopShowing());
    EXPECT_FALSE(Shown(page));
    // The same scene keeps one shop.
    EXPECT_EQ(ShopManager::GetShopManager(&h.find("UI Root")->transform()), shop);
}

// A screen without this type opens the sale by instantiating its template and switching
// it on; the close button takes the back handler that opening pushed.
TEST_F(SalePanel, TemplateSwitchedOnOpensTheRotatingOffer) {
    Open();
    auto tpl = ResourcesManager::LoadTemplate("Sale_Panel");
    ASSERT_NE(tpl, nullptr);
    engine::GameObject* panel = tpl->instantiate(&h.find("UI Root")->transform());
    ASSERT_NE(panel, nullptr);
    panel->setName("Other_Sale");
    EXPECT_FALSE(panel->activeSelf()) << "the template starts hidden";
    panel->setActive(true);
    h.step();
    EXPECT_TRUE(Shown("UI Root/Other_Sale/Sale_Popup/Clock"));
    EXPECT_NE(Shown("UI Root/Other_Sale/Sale_Popup/Sale_1"), Shown("UI Root/Other_Sale/Sale_Popup/Sale_2"));
    EXPECT_EQ(BackListener::backStack.size(), 1u);
    Tap("UI Root/Other_Sale/Sale_Popup/Close_Button");
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_TRUE(BackListener::backStack.empty());
}

// The reward pop-up from its template: the currency picture, the amount and its close.
TEST_F(SalePanel, RewardPopUpShowsTheAmount) {
    Open();
    RewardPopUp* popUp = RewardPopUp::GetRewardPopUp(&h.find("UI Root")->transform());
    ASSERT_NE(popUp, nullptr);
    EXPECT_FALSE(Shown("UI Root/RewardPopUp"));
    popUp->RewardPanelShow(false, 130);
    EXPECT_EQ(h.component<engine::UISprite>("UI Root/RewardPopUp/Currency_Sprite")->spriteName(), "Gem_Big");
    EXPECT_EQ(h.component<engine::UILabel>("UI Root/RewardPopUp/Value")->text(), "130");
    EXPECT_EQ(BackListener::backStack.size(), 1u);
    Tap("UI Root/RewardPopUp/Continue_Button");
    EXPECT_FALSE(Shown("UI Root/RewardPopUp"));
    EXPECT_TRUE(BackListener::backStack.empty());
    EXPECT_EQ(RewardPopUp::GetRewardPopUp(&h.find("UI Root")->transform()), popUp) << "made once";
}

} // namespace
