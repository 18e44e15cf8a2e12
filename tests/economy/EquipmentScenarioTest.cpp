/*
 * Plays one path from the equipment screen into a bout. Taps drive the purchase and the upgrade,
 * and the stored preferences show what they cost and changed. The fight scene is then loaded
 * directly, and its fencer must carry the level and skill set those taps left behind.
 */
#include "tests/economy/EconomyFixture.h"

#include "data/CSVManager.h"
#include "fencing/FencerAnimator.h"
#include "fencing/PlayerController.h"
#include "framework/GameData.h"

namespace {

using EquipmentScenario = EquipmentFixture;

// Buy, equip and upgrade by tapping, back to the map, and the next bout's fencer moves
// and attacks at the new suit's speeds with its skill set.
TEST_F(EquipmentScenario, BuyEquipUpgradeThenBoutWithTheNewSpeeds) {
    Open([] {
        PlayerPrefsManager::Gold(1000);
        PlayerPrefsManager::Diamond(100);
        PlayerPrefsManager::NewbieGuide_1(false);
        PlayerPrefsManager::NewbieGuide_2(false);
    });
    ViewSuit(2);
    Tap(kBoard + "Buy_Button");
    // Equipping suit 1 first proves that the later value 2 comes from the Equip tap and not from
    // the purchase.
    ViewSuit(1);
    Tap(kBoard + "Equip_Button");
    EXPECT_EQ(PlayerPrefsManager::CurEquipSuit(), 1);
    ViewSuit(2);
    Tap(kBoard + "Equip_Button");
    Tap(kUpgrade);
    Tap(kPopUp + "Confirm_Button");
    h.stepSeconds(1.f);
    const CSV_Equipment& black = *CSVManager::Instance().CSV_EquipmentDic.Find(2);
    EXPECT_EQ(PlayerPrefsManager::Diamond(), 100 - black.PriceValue);
    EXPECT_EQ(PlayerPrefsManager::Gold(), 1000 - static_cast<int>(black.UpgradeValue[0]));
    EXPECT_EQ(PlayerPrefsManager::CurEquipSuit(), 2);
    EXPECT_EQ(PlayerPrefsManager::GetSuitLevel(2), 1);
    EXPECT_EQ(PlayerPrefsManager::CurSkillIndex(), 2);

    Tap("UI Root/UpUI_Parent/Back_Button");
    // LoadingScene is only a stop on the way, so the wait ends once neither it nor the equipment
    // screen is active.
    ASSERT_TRUE(h.stepUntil([&] {
        const std::string& s = h.activeSceneName();
        return s != "EquipmentScene" && s != "LoadingScene";
    }));

    GameData::gameMode = GameMode::Regular;
    GameData::CurCityID = 1;
    GameData::Level = 1;
    ASSERT_TRUE(h.loadScene("FightingScene"));
    h.step(2);
    auto* player = h.component<PlayerController>("Player");
    ASSERT_NE(player, nullptr);
    ASSERT_NE(player->Animator(), nullptr);
    // The upgrade left the suit at level 1, so entry 1 applies: a value of 0.2 there would give
    // speed 1.2.
    EXPECT_FLOAT_EQ(player->Animator()->GetSpeed("AttackSmall"), 1.f + black.AttackSpeed[1]);
    EXPECT_FLOAT_EQ(player->Animator()->GetSpeed("Retreat"), 1.f + black.MoveSpeed[1]);
    EXPECT_EQ(player->SkillName(3), "Block_Reactive");
}

} // namespace
