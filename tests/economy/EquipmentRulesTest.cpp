#include "tests/economy/EconomyFixture.h"

#include "economy/EconomyWallet.h"
#include "economy/SkillUI.h"

#include "data/CSVManager.h"
#include "data/PlayerInfo.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISprite.h"
#include "framework/BackListener.h"

#include <limits>

namespace {

const CSV_Equipment& Row(int suit) {
    return *CSVManager::Instance().CSV_EquipmentDic.Find(suit);
}

using EquipmentRules = EquipmentFixture;

// Buying each suit in turn with diamonds: the price is the table's, the suit becomes
// owned and equipped, the skill set switches to the suit's first one, and the store on
// disk already holds it (saved at once).
TEST_F(EquipmentRules, BuyingEverySuitChargesItsTablePriceAndEquipsIt) {
    Open([] { PlayerPrefsManager::Diamond(10000); });
    int diamonds = 10000;
    const int firstSet[] = {0, 0, 2, 4, 6, 9};
    for (int suit = 2; suit <= 5; ++suit) {
        ViewSuit(suit);
        ASSERT_TRUE(Shown(kBoard + "Buy_Button")) << suit;
        EXPECT_EQ(h.component<engine::UILabel>(kBoard + "Buy_Button/Gem_Sprite/Gem_Label")->text(),
                  std::to_string(Row(suit).PriceValue));
        Tap(kBoard + "Buy_Button");
        diamonds -= Row(suit).PriceValue;
        EXPECT_EQ(PlayerPrefsManager::Diamond(), diamonds) << suit;
        EXPECT_TRUE(PlayerPrefsManager::GetHaveSuit(suit));
        EXPECT_EQ(PlayerPrefsManager::CurEquipSuit(), suit);
        EXPECT_EQ(PlayerPrefsManager::CurSkillIndex(), firstSet[suit]);
        EXPECT_FALSE(Shown(kBoard + "Buy_Button")) << "an owned suit has no buy button";
        EXPECT_FALSE(h.prefs().hasUnsavedChanges()) << "the purchase is saved at once";
    }
    // A second tap on a bought suit's (hidden) buy action charges nothing.
    controller->BuyButtonMethod(nullptr);
    EXPECT_EQ(PlayerPrefsManager::Diamond(), diamonds);
}

// Not enough diamonds: nothing changes, the diamond question of the shop opens, and
// declining it gives the screen its purchase buttons back.
TEST_F(EquipmentRules, ShortOfDiamondsOffersTheShopAndChangesNothing) {
    Open([] { PlayerPrefsManager::Diamond(Row(2).PriceValue - 1); });
    ViewSuit(2);
    Tap(kBoard + "Buy_Button");
    EXPECT_FALSE(PlayerPrefsManager::GetHaveSuit(2));
    EXPECT_EQ(PlayerPrefsManager::Diamond(), Row(2).PriceValue - 1);
    ASSERT_TRUE(Shown("UI Root/Shop_Parent(Clone)/Shop_Panel/Skip_Sprite"));
    EXPECT_EQ(
        h.component<engine::UILabel>("UI Root/Shop_Parent(Clone)/Shop_Panel/Skip_Sprite/Description_Label")
            ->text(),
        "You need more gems,do you want to go to the shop?");
    EXPECT_FALSE(controller->canClickUpgradeAndCancelBtn);
    Tap("UI Root/Shop_Parent(Clone)/Shop_Panel/Skip_Sprite/No_Button");
    EXPECT_TRUE(controller->canClickUpgradeAndCancelBtn);
    EXPECT_TRUE(Shown("UI Root/Shop_Parent(Clone)")) << "the shop root is on again for the next shortcut";
    EXPECT_EQ(controller->curButtonState, 3);
}

// Upgrading suit 1 level by level charges UpgradeValue[L] each time, the speeds shown
// and used follow the table, and reaching level 8 hides the upgrade button and grants
// suit 2 for free.
TEST_F(EquipmentRules, UpgradesChargeTheTableLevelByLevelAndLevel8GrantsTheNextSuit) {
    Open([] { PlayerPrefsManager::Gold(100000); });
    const CSV_Equipment& white = Row(1);
    int gold = 100000;
    for (int level = 0; level < 8; ++level) {
        ASSERT_TRUE(Shown(kUpgrade)) << level;
        Tap(kUpgrade);
        ASSERT_TRUE(Shown(kPopUp + "Confirm_Button"));
        EXPECT_EQ(h.component<engine::UILabel>(kPopUp + "Cost_Sprite/CostCount_Label")->text(),
                  std::to_string(static_cast<int>(white.UpgradeValue[static_cast<std::size_t>(level)])));
        EXPECT_FALSE(PlayerPrefsManager::GetHaveSuit(2)) << level;
        Tap(kPopUp + "Confirm_Button");
        gold -= static_cast<int>(white.UpgradeValue[static_cast<std::size_t>(level)]);
        EXPECT_EQ(PlayerPrefsManager::Gold(), gold) << level;
        EXPECT_EQ(PlayerPrefsManager::GetSuitLevel(1), level + 1);
        EXPECT_FLOAT_EQ(PlayerInfo::Instance().playerAttackSpeed,
                        white.AttackSpeed[static_cast<std::size_t>(level + 1)]);
        EXPECT_FLOAT_EQ(PlayerInfo::Instance().playerMoveSpeed,
                        white.MoveSpeed[static_cast<std::size_t>(level + 1)]);
        h.stepSeconds(1.f); // the star lights and the board redraws
        EXPECT_EQ(h.component<engine::UISprite>(kBoard + "UpperParent/StarLevel_Parent/Star_" +
                                                std::to_string(level + 1))
                      ->spriteName(),
                  "star_1");
    }
    EXPECT_TRUE(PlayerPrefsManager::GetHaveSuit(2)) << "level 8 claims the next suit";
    EXPECT_FALSE(Shown(kUpgrade));
    EXPECT_EQ(
        h.component<engine::UILabel>(kBoard + "UpperParent/Property_Parent/AttackSpeed_Sprite/Value_Label")
            ->text(),
        "16");
    // The top level is refused even when called directly.
    controller->UpgradeButtonMethod(nullptr);
    EXPECT_FALSE(Shown(kPopUp + "Confirm_Button"));
}

// Not enough gold for a level: no change, the gold question opens; a second confirm
// while the question is open does nothing; the back key declines it.
TEST_F(EquipmentRules, ShortOfGoldOffersTheShopAndTheBackKeyDeclines) {
    Open([] { PlayerPrefsManager::Gold(10); });
    Tap(kUpgrade);
    Tap(kPopUp + "Confirm_Button");
    EXPECT_EQ(PlayerPrefsManager::GetSuitLevel(1), 0);
    EXPECT_EQ(PlayerPrefsManager::Gold(), 10);
    EXPECT_FALSE(Shown(kPopUp + "Confirm_Button"));
    ASSERT_TRUE(Shown("UI Root/Shop_Parent(Clone)/Shop_Panel/Skip_Sprite"));
    controller->UpgradePopConfirmMethod(nullptr);
    EXPECT_EQ(PlayerPrefsManager::Gold(), 10);
    EXPECT_EQ(BackListener::backStack.size(), 1u) << "only the question's handler";
    h.tapKey(engine::kBackKey);
    h.step(2);
    EXPECT_FALSE(Shown("UI Root/Shop_Parent(Clone)/Shop_Panel/Skip_Sprite"));
    EXPECT_EQ(h.activeSceneName(), "EquipmentScene") << "the back key closed the question, not the screen";
}

// "Yes" on the question opens the shop's gold page with one back handler; the back key
// closes the shop as a whole and the screen gets its buttons back.
TEST_F(EquipmentRules, YesOnTheQuestionOpensTheShopPage) {
    Open([] { PlayerPrefsManager::Gold(10); });
    Tap(kUpgrade);
    Tap(kPopUp + "Confirm_Button");
    Tap("UI Root/Shop_Parent(Clone)/Shop_Panel/Skip_Sprite/Yes_Button");
    EXPECT_TRUE(shop->IsShopShowing());
    EXPECT_TRUE(Shown("UI Root/Shop_Parent(Clone)/Shop_Panel/BackGround_Parent/Gold_Parent/Gold_1_Button"));
    EXPECT_FALSE(Shown("UI Root/Shop_Parent(Clone)/Shop_Panel/BackGround_Parent/Diamond_Parent"));
    EXPECT_EQ(BackListener::backStack.size(), 1u);
    h.tapKey(engine::kBackKey);
    h.step(2);
    EXPECT_FALSE(shop->IsShopShowing());
    EXPECT_TRUE(controller->canClickUpgradeAndCancelBtn);
    EXPECT_EQ(controller->curButtonState, 3);
}

// The board's buy, claim and limit notes for suits the player cannot equip yet.
TEST_F(EquipmentRules, BoardOffersFollowOwnershipOfThePreviousSuit) {
    Open([] {
        PlayerPrefsManager::SetHaveSuit(2, true);
        PlayerPrefsManager::SetSuitLevel(2, 5);
    });
    ViewSuit(3);
    EXPECT_TRUE(Shown(kBoard + "Buy_Button"));
    EXPECT_TRUE(Shown(kBoard + "OR_Label"));
    EXPECT_EQ(h.component<engine::UILabel>(kBoard + "Get_Button/Label")->text(), "[ff0000]5[-]/[000000]8[-]");
    EXPECT_EQ(h.component<engine::UISprite>(kBoard + "Get_Button")->spriteName(), "button_5");
    EXPECT_FALSE(h.click(kBoard + "Get_Button")) << "the claim is disabled below level 8";
    EXPECT_FALSE(Shown(kBoard + "UpperParent/LevelLimit_Sprite"));
    ViewSuit(4);
    EXPECT_FALSE(Shown(kBoard + "Buy_Button"));
    EXPECT_FALSE(Shown(kBoard + "Get_Button"));
    EXPECT_EQ(h.component<engine::UILabel>(kBoard + "UpperParent/LevelLimit_Sprite/LevelLimit_Label")->text(),
              "You have to own " + Row(3).SuitName + " first ");
    // The worn suit's equip button reads "equipped" and does not react.
    ViewSuit(1);
    EXPECT_EQ(h.component<engine::UISprite>(kBoard + "Equip_Button")->spriteName(), "button_2");
    EXPECT_FALSE(h.click(kBoard + "Equip_Button"));
}

// Claiming a suit whose previous suit is at level 8, and the back key closing the
// upgrade pop-up instead of the screen.
TEST_F(EquipmentRules, ClaimAtLevel8AndBackKeyClosesThePopUp) {
    Open([] {
        PlayerPrefsManager::SetHaveSuit(2, true);
        PlayerPrefsManager::SetSuitLevel(2, 8);
    });
    ViewSuit(3);
    EXPECT_EQ(h.component<engine::UILabel>(kBoard + "Get_Button/Label")->text(), "[00ff00]8[-]/[000000]8[-]");
    Tap(kBoard + "Get_Button");
    EXPECT_TRUE(PlayerPrefsManager::GetHaveSuit(3));
    EXPECT_EQ(PlayerPrefsManager::CurEquipSuit(), 3);
    Tap(kUpgrade);
    ASSERT_TRUE(Shown(kPopUp + "Confirm_Button"));
    ASSERT_EQ(BackListener::backStack.size(), 1u);
    h.tapKey(engine::kBackKey);
    h.step(2);
    EXPECT_FALSE(controller->view->UpgradePop_Obj->activeInHierarchy());
    EXPECT_TRUE(BackListener::backStack.empty());
    EXPECT_EQ(h.activeSceneName(), "EquipmentScene");
}

// The forced first-upgrade guide: only the upgrade can be done, the back button wakes
// once the first star has lit, the guide state is Done as soon as the pop-up opens.
TEST_F(EquipmentRules, ForcedGuideLeadsThroughTheFirstUpgrade) {
    Open([] {
        PlayerPrefsManager::Gold(1000);
        PlayerPrefsManager::SalePopTimesInEquipmentScene(0);
        PlayerPrefsManager::EquipLevelUpGuideState(static_cast<int>(GuideState::Guide));
    });
    EXPECT_FALSE(Shown("UI Root/Sale_Panel")) << "no sale during the guide";
    EXPECT_TRUE(Shown("UI Root/Guide_Panel/ArrowsParent/Upgrade"));
    EXPECT_FALSE(controller->canClickBackButton);
    controller->SuitButtonMethod(h.find("UI Root/Button_500/Suit_2"));
    EXPECT_EQ(controller->model->curSuitID, 1) << "the suit selectors are dead in the guide";
    Tap("UI Root/Guide_Panel/" + std::string("Updat\x01") + "e_Button");
    EXPECT_EQ(PlayerPrefsManager::EquipLevelUpGuideState(), static_cast<int>(GuideState::Done));
    Tap("UI Root/Guide_Panel/Confirm_Button");
    EXPECT_EQ(PlayerPrefsManager::GetSuitLevel(1), 1);
    EXPECT_FALSE(controller->canClickBackButton);
    h.stepSeconds(1.5f);
    EXPECT_TRUE(controller->canClickBackButton);
    EXPECT_TRUE(Shown("UI Root/Guide_Panel/Back_Button"));
    EXPECT_TRUE(Shown("UI Root/Guide_Panel/ArrowsParent/Back"));
}

// The guide when the first upgrade cannot be paid: the gold question opens and the back
// button works again.
TEST_F(EquipmentRules, GuideWithoutGoldEndsWithTheBackButtonUsable) {
    Open([] { PlayerPrefsManager::EquipLevelUpGuideState(static_cast<int>(GuideState::Guide)); });
    Tap("UI Root/Guide_Panel/" + std::string("Updat\x01") + "e_Button");
    Tap("UI Root/Guide_Panel/Confirm_Button");
    EXPECT_EQ(PlayerPrefsManager::GetSuitLevel(1), 0);
    EXPECT_TRUE(controller->canClickBackButton);
    EXPECT_FALSE(Shown("UI Root/Guide_Panel"));
    EXPECT_TRUE(Shown("UI Root/Shop_Parent(Clone)/Shop_Panel/Skip_Sprite"));
}

// The equipment scene's sale pop-up shows on the day's visits 1, 3 and 5 only.
TEST_F(EquipmentRules, SalePopUpOnVisitsOneThreeAndFive) {
    Open([] { PlayerPrefsManager::SalePopTimesInEquipmentScene(0); });
    std::string seen;
    for (int visit = 1; visit <= 7; ++visit) {
        if (visit > 1) {
            ASSERT_TRUE(h.loadScene("EquipmentScene"));
            h.step(2);
        }
        seen += Shown("UI Root/Sale_Panel/Sale_Popup") ? "S" : "-";
    }
    EXPECT_EQ(seen, "S-S-S--");
}

// Which skill sets can be chosen: the table of unlocks by suit level and equipped suit.
TEST_F(EquipmentRules, SkillSetStatesFollowOwnershipLevelAndChoice) {
    Open();
    using S = SkillUI::skillBtn::buttonState;
    struct Case {
        const char* what;
        std::function<void()> store;
        int suit;
        std::vector<S> states; // of the suit's sets, in order
    };
    const std::vector<Case> cases = {
        {"suit 2 not owned", [] {}, 2, {S::_lock, S::_lock}},
        {"worn suit 1, set 0 in use", [] {}, 1, {S::use, S::_lock}},
        {"suit 1 level 5", [] { PlayerPrefsManager::SetSuitLevel(1, 5); }, 1, {S::use, S::canClick}},
        {"owned, not worn",
         [] {
             PlayerPrefsManager::SetHaveSuit(3, true);
             PlayerPrefsManager::SetSuitLevel(3, 5);
         },
         3,
         {S::cantClick, S::cantClick}},
        {"suit 4 worn at level 3",
         [] {
             PlayerPrefsManager::SetHaveSuit(4, true);
             PlayerPrefsManager::SetSuitLevel(4, 3);
             PlayerPrefsManager::CurEquipSuit(4);
             PlayerPrefsManager::CurSkillIndex(6);
         },
         4,
         {S::use, S::canClick, S::_lock}},
        {"set in use above the level",
         [] { PlayerPrefsManager::CurSkillIndex(8); },
         4,
         {S::canClick, S::canClick, S::use}},
    };
    for (const Case& c : cases) {
        c.store();
        const std::vector<int>& indexes = SkillUI::IndexesOfSuit(c.suit);
        ASSERT_EQ(indexes.size(), c.states.size()) << c.what;
        for (std::size_t i = 0; i < indexes.size(); ++i)
            EXPECT_EQ(SkillUI::StateFor(c.suit, indexes[i]), c.states[i]) << c.what << ", set " << indexes[i];
    }
}

// Choosing a set on the panel stores its three controls for the next bout; while the
// panel is made unclickable neither choosing nor demonstrating reacts.
TEST_F(EquipmentRules, ChoosingASkillSetStoresItsControls) {
    Open([] { PlayerPrefsManager::SetSuitLevel(1, 5); });
    const std::string set1 = kBoard + "SkillBackGround_Panel/Skill_1";
    Tap(set1);
    EXPECT_EQ(PlayerPrefsManager::CurSkillIndex(), 1);
    EXPECT_EQ(PlayerPrefsManager::Skill_2_Name(), "AttackTwice_Slow");
    EXPECT_EQ(h.component<engine::UISprite>(set1)->spriteName(), "skill1");
    SkillUI* panel = h.component<SkillUI>(kBoard + "SkillBackGround_Panel");
    panel->canClickBtn(false);
    int plays = 0;
    panel->E_PlayButton.Add([&](const std::string&, const std::string&, const std::string&) { ++plays; });
    Tap(kBoard + "SkillBackGround_Panel/Skill_0/Play");
    panel->SkillButtonMethod(h.find(kBoard + "SkillBackGround_Panel/Skill_0"));
    EXPECT_EQ(plays, 0);
    EXPECT_EQ(PlayerPrefsManager::CurSkillIndex(), 1);
}

TEST(EconomyWallet, NeverGoesNegativeNorWraps) {
    EXPECT_EQ(EconomyWallet::AddSaturating(std::numeric_limits<int32_t>::max() - 5, 350000),
              std::numeric_limits<int32_t>::max());
    EXPECT_EQ(EconomyWallet::AddSaturating(10, -50), 0);
    EXPECT_TRUE(EconomyWallet::CanAfford(60, 60));
    EXPECT_FALSE(EconomyWallet::CanAfford(59, 60));
    EXPECT_FALSE(EconomyWallet::CanAfford(100, -1)) << "a negative price would pay the player";
}

} // namespace
