#pragma once

#include "framework/HandlerList.h"

#include "engine/core/Component.h"

#include <array>
#include <string>
#include <vector>

namespace engine {
class GameObject;
class UIBoxCollider;
class UILabel;
class UISprite;
} // namespace engine

// The skill panel of the equipment screen: the twelve skill sets grouped by suit, which
// one is in use, choosing another set of the equipped suit, and each set's play button
// asking for a demonstration. The chosen set is what the next bout's three controls do.
class SkillUI : public engine::Component {
public:
    // One skill set: the states of the attack, skill and block controls.
    struct skillNames {
        std::string Skill_1_Name;
        std::string Skill_2_Name;
        std::string Skill_3_Name;
        int SuitID = 0;
    };

    // One button of the panel ("Skill_" + index).
    struct skillBtn {
        enum class buttonState { use = 0, canClick = 1, cantClick = 2, _lock = 3 };

        engine::GameObject* _BtnObj = nullptr;
        engine::UISprite* btnSprite = nullptr;
        engine::GameObject* LockObj = nullptr;
        engine::UIBoxCollider* collider = nullptr;
        engine::UILabel* starValue = nullptr;
        int _StarLevel = 0;
        engine::GameObject* starObj = nullptr;
        engine::GameObject* _playBtn = nullptr;
        buttonState state = buttonState::_lock;

        engine::GameObject* BtnObj() const { return _BtnObj; }
        int StarLevel() const { return _StarLevel; }
        engine::GameObject* PlayBtn() const { return _playBtn; }
        void SetState(buttonState s);
    };

    using SkillHandler = HandlerList<const std::string&, const std::string&, const std::string&>;

    static constexpr int kSetCount = 12;
    // The twelve sets and their star levels (the suit level needed to use them).
    static const std::array<skillNames, kSetCount>& SkillSets();
    static const std::array<int, kSetCount>& StarLevels();
    // The set indexes listed under a suit (empty for an unknown suit).
    static const std::vector<int>& IndexesOfSuit(int suitID);
    // The state of a set's button for the current store (ownership, levels, choice).
    static skillBtn::buttonState StateFor(int suitID, int index);
    // Stores set `index` as the one in use: CurSkillIndex and the three state names.
    static void StoreSkillSet(int index);

    void awake() override;

    void ChangeSuit(int suitID);
    void ChangeSkill(int suitID, int index);
    void SkillButtonMethod(int index);
    void SkillButtonMethod(engine::GameObject* button);
    void PlayButtonMethod(engine::GameObject* button);
    void UpdateSkillInfo(int suitID);

    bool canClickBtn() const { return _canClickBtn; }
    void canClickBtn(bool value) { _canClickBtn = value; }

    std::array<skillNames, kSetCount> _SkillNames{};
    std::array<skillBtn, kSetCount> skillBtns{};
    int curSuit = 1;
    engine::UILabel* skillIndexLabel = nullptr;
    SkillHandler E_PlayButton;
    bool _canClickBtn = true;
};
