#include "tests/economy/EconomyFixture.h"

#include "economy/DisplayControll.h"
#include "economy/EquipControllUI.h"
#include "economy/PlayerRotate.h"
#include "economy/SkillShowModel.h"

#include "engine/render/Material.h"
#include "engine/render/Texture.h"

namespace {

using Preview = EquipmentFixture;

// Dragging over the background turns the model; a drag that began on a control does
// not, even once it moves over the background. The stored angle folds back into 0..360
// when the finger stops.
TEST_F(Preview, DragTurnsTheModelOnlyFromTheBackground) {
    Open();
    PlayerRotate* rotate = h.component<PlayerRotate>("Preview_Model");
    ASSERT_NE(rotate, nullptr);
    const float start = rotate->targetEularAngel_Y;
    // On the suit selector (left), dragging right over the empty middle of the screen.
    h.touch(1, engine::TouchPhase::Began, {200, 360});
    h.step();
    for (int i = 1; i <= 5; ++i) {
        h.touch(1, engine::TouchPhase::Moved, {200.f + 40.f * i, 360});
        h.step();
    }
    h.touch(1, engine::TouchPhase::Ended, {400, 360});
    h.step(2);
    EXPECT_FLOAT_EQ(rotate->targetEularAngel_Y, start);
    // On the background: 200 px to the right turns by −200 × scale × 3 degrees.
    h.touch(2, engine::TouchPhase::Began, {430, 200});
    h.step();
    for (int i = 1; i <= 4; ++i) {
        h.touch(2, engine::TouchPhase::Moved, {430.f + 50.f * i, 200});
        h.step();
    }
    const float turned = start - 200.f * rotate->scale * PlayerRotate::coefficient;
    EXPECT_NEAR(rotate->targetEularAngel_Y, turned, 0.01f);
    h.touch(2, engine::TouchPhase::Ended, {630, 200});
    h.step(2);
    EXPECT_GE(rotate->targetEularAngel_Y, 0.f);
    EXPECT_LE(rotate->targetEularAngel_Y, 360.f);
}

TEST(PlayerRotateTurn, FoldsTheAngleIntoRangeOnlyWhenStill) {
    PlayerRotate r;
    r.targetEularAngel_Y = 10.f;
    r.Turn(100.f);
    EXPECT_FLOAT_EQ(r.targetEularAngel_Y, -290.f) << "no folding while the finger moves";
    r.Turn(0.f);
    EXPECT_FLOAT_EQ(r.targetEularAngel_Y, 70.f);
    r.targetEularAngel_Y = 1090.f;
    r.Turn(0.f);
    EXPECT_FLOAT_EQ(r.targetEularAngel_Y, 10.f);
}

// The model wears the viewed suit's textures and weapon; a suit without a weapon hides
// every weapon.
TEST_F(Preview, ModelWearsTheViewedSuit) {
    Open();
    DisplayControll* display = h.component<DisplayControll>("Preview_Model");
    ASSERT_NE(display, nullptr);
    ASSERT_EQ(display->weaponDic.size(), 6u);
    ViewSuit(4);
    EXPECT_EQ(display->ClothMaterial->mainTexture()->name(), "Cloth_4");
    EXPECT_EQ(display->MaskMaterial->mainTexture()->name(), "Mask_4");
    for (auto& [suit, weapon] : display->weaponDic)
        EXPECT_EQ(weapon->activeSelf(), suit == 4) << suit;
    display->modelShow(7);
    for (auto& [suit, weapon] : display->weaponDic)
        EXPECT_FALSE(weapon->activeSelf()) << suit;
}

// A demonstration: the board slides away, the fencer plays the three states against the
// opponent with the controls lit in turn (the parry with its riposte), then all returns.
TEST_F(Preview, SkillDemonstrationPlaysTheSetAndRestores) {
    Open([] {
        PlayerPrefsManager::SetHaveSuit(2, true);
        PlayerPrefsManager::CurEquipSuit(2);
        PlayerPrefsManager::CurSkillIndex(2);
    });
    SkillShowModel* fencer = controller->skillShowModel;
    ASSERT_NE(fencer, nullptr);
    EXPECT_FALSE(fencer->gameObject().activeInHierarchy());
    const glm::vec3 board = h.find(kBoard.substr(0, kBoard.size() - 1))->transform().localPosition();
    std::vector<std::string> states;
    Tap(kBoard + "SkillBackGround_Panel/Skill_2/Play");
    ASSERT_TRUE(h.stepUntil([&] { return fencer->gameObject().activeInHierarchy(); }, 120));
    EXPECT_TRUE(Shown("UI Root/PlayerControll"));
    int lit = 0;
    ASSERT_TRUE(h.stepUntil(
        [&] {
            if (fencer->curState && (states.empty() || states.back() != fencer->curState->stateName) &&
                fencer->curState->stateName != "Idle")
                states.push_back(fencer->curState->stateName);
            if (h.find("UI Root/PlayerControll/Light_Sprite") && h.find("UI Root/PlayerControll")) ++lit;
            return !fencer->IsShowing();
        },
        600));
    EXPECT_EQ(states, (std::vector<std::string>{"AttackSmall", "AttackTwice_Slow", "Block_Reactive"}));
    EXPECT_GT(lit, 0);
    h.stepSeconds(1.5f);
    EXPECT_FALSE(fencer->gameObject().activeInHierarchy());
    EXPECT_FALSE(Shown("UI Root/PlayerControll"));
    const glm::vec3 back = h.find(kBoard.substr(0, kBoard.size() - 1))->transform().localPosition();
    EXPECT_NEAR(back.x, board.x, 0.5f) << "the board is back";
}

} // namespace
