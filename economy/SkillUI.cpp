/*
 * Shows the skill sets of one suit as buttons and stores the set the player picks. A set is known
 * by its index, which ties together the static tables, the "Skill_" objects and the stored choice.
 * UpdateSkillInfo repaints the panel for a suit and takes each button's look from StateFor, which
 * reads ownership, level and choice from PlayerPrefsManager. A click goes through StateFor, then
 * StoreSkillSet, then a repaint, while a play button only hands its three state names to
 * E_PlayButton.
 */
#include "economy/SkillUI.h"

#include "economy/EconomyTools.h"

#include "data/PlayerPrefsManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/UIBoxCollider.h"
#include "engine/ui/UIEventListener.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISprite.h"

namespace {
constexpr const char* kScreen = "SkillUI";

// What the player sees of a state name on a skill button.
std::string ShortName(const std::string& state) {
    if (state == "AttackSmall") return "Lunge";
    if (state == "AttackBig") return "Heavy attack";
    if (state == "AttackTwice") return "Double";
    if (state == "AttackTwice_Slow") return "Slow double";
    if (state == "BrokenAttack") return "Broken attack";
    if (state == "LightAttack") return "Quick thrust";
    if (state == "Block") return "Parry";
    if (state == "Block_Reactive") return "Riposte";
    if (state == "Retreat") return "Retreat";
    if (state == "Evade_Reactive") return "Evade";
    // A state without a display name is shown under its own name.
    return state;
}
} // namespace

// The position in this table is the index that gets stored, so reordering the rows would change
// what a saved choice means. StarLevels and IndexesOfSuit count by the same positions.
const std::array<SkillUI::skillNames, SkillUI::kSetCount>& SkillUI::SkillSets() {
    static const std::array<skillNames, kSetCount> sets = {{
        {"AttackSmall", "AttackBig", "Block", 1},
        {"AttackSmall", "AttackTwice_Slow", "Block", 2},
        {"AttackSmall", "AttackTwice_Slow", "Block_Reactive", 2},
        {"AttackSmall", "AttackBig", "Retreat", 3},
        {"AttackSmall", "AttackTwice", "Block", 3},
        {"AttackSmall", "AttackTwice", "Block_Reactive", 3},
        {"AttackSmall", "AttackTwice_Slow", "Evade_Reactive", 4},
        {"AttackSmall", "AttackTwice", "Evade_Reactive", 4},
        {"AttackSmall", "BrokenAttack", "Evade_Reactive", 4},
        {"AttackSmall", "LightAttack", "Block", 5},
        {"AttackSmall", "LightAttack", "Evade_Reactive", 5},
        {"AttackSmall", "BrokenAttack", "Evade_Reactive", 5},
    }};
    return sets;
}

// Runs parallel to SkillSets: set 7 needs suit level 3, and a 0 means the set has no level
// requirement and shows no star.
const std::array<int, SkillUI::kSetCount>& SkillUI::StarLevels() {
    static const std::array<int, kSetCount> levels = {0, 5, 0, 5, 0, 5, 0, 3, 5, 0, 3, 5};
    return levels;
}

// Entry 0 is empty and answers for suits outside 1 to 5, so the returned reference is valid for
// every argument. Suit 4 gives sets 6, 7 and 8.
const std::vector<int>& SkillUI::IndexesOfSuit(int suitID) {
    static const std::array<std::vector<int>, 6> table = {std::vector<int>{}, {0, 1},     {2, 3}, {4, 5},
                                                          {6, 7, 8},          {9, 10, 11}};
    return suitID >= 1 && suitID <= 5 ? table[static_cast<std::size_t>(suitID)] : table[0];
}

// The checks run from strongest to weakest. With suit 4 equipped at level 3 and set 6 chosen, set
// 6 is in use, set 7 (level 3) can be clicked and set 8 (level 5) is locked. If the suit is owned
// but not equipped, sets 6 and 7 become cantClick instead.
SkillUI::skillBtn::buttonState SkillUI::StateFor(int suitID, int index) {
    using S = skillBtn::buttonState;
    if (!PlayerPrefsManager::GetHaveSuit(suitID)) return S::_lock;
    const bool equipped = suitID == PlayerPrefsManager::CurEquipSuit();
    if (equipped && index == PlayerPrefsManager::CurSkillIndex()) return S::use;
    if (index < 0 || index >= kSetCount) return S::_lock;
    // The range check above has to come first, because the index goes straight into the table
    // here.
    if (PlayerPrefsManager::GetSuitLevel(suitID) < StarLevels()[static_cast<std::size_t>(index)])
        return S::_lock;
    return equipped ? S::canClick : S::cantClick;
}

// Writes the index and the three names together so that they stay in agreement; a bad index is
// logged and changes nothing.
void SkillUI::StoreSkillSet(int index) {
    if (index < 0 || index >= kSetCount) {
        engine::Log::error("SkillUI: there is no skill set " + std::to_string(index));
        return;
    }
    const skillNames& set = SkillSets()[static_cast<std::size_t>(index)];
    PlayerPrefsManager::CurSkillIndex(index);
    PlayerPrefsManager::Skill_1_Name(set.Skill_1_Name);
    PlayerPrefsManager::Skill_2_Name(set.Skill_2_Name);
    PlayerPrefsManager::Skill_3_Name(set.Skill_3_Name);
}

void SkillUI::skillBtn::SetState(buttonState s) {
    state = s;
    // cantClick and _lock share a sprite, and the lock object tells them apart.
    const char* sprite = s == buttonState::use ? "skill1" : s == buttonState::canClick ? "skill2" : "skill3";
    EconomyTools::SetSprite(btnSprite, sprite);
    if (LockObj) LockObj->setActive(s == buttonState::_lock);
    // This is the set button's own collider; the "Play" child is not switched here, so its
    // demonstration does not depend on the set being selectable.
    if (collider) collider->setEnabled(s == buttonState::canClick);
}

void SkillUI::awake() {
    _SkillNames = SkillSets();
    const engine::Transform& root = transform();
    for (int i = 0; i < kSetCount; ++i) {
        skillBtn& b = skillBtns[static_cast<std::size_t>(i)];
        const std::string name = "Skill_" + std::to_string(i);
        b._BtnObj = EconomyTools::Child(root, name, kScreen);
        b._StarLevel = StarLevels()[static_cast<std::size_t>(i)];
        // A missing button leaves its pointers null, and UpdateSkillInfo passes over it.
        if (!b._BtnObj) continue;
        const engine::Transform& t = b._BtnObj->transform();
        b.btnSprite = b._BtnObj->getComponent<engine::UISprite>();
        b.collider = b._BtnObj->getComponent<engine::UIBoxCollider>();
        b.LockObj = EconomyTools::Child(t, "Lock", kScreen);
        b.starValue = EconomyTools::Part<engine::UILabel>(t, "Value", kScreen);
        b.starObj = EconomyTools::Child(t, "Star", kScreen);
        b._playBtn = EconomyTools::Child(t, "Play", kScreen);
        // The set's three controls, for the player to read.
        if (engine::Transform* n = t.find("Name_Label")) {
            if (auto* label = n->gameObject().getComponent<engine::UILabel>()) {
                const skillNames& set = _SkillNames[static_cast<std::size_t>(i)];
                label->setText(ShortName(set.Skill_1_Name) + " / " + ShortName(set.Skill_2_Name) + " / " +
                               ShortName(set.Skill_3_Name));
            }
        }
        // The callbacks hold a Ref and test it on each click, so a click that arrives after the
        // panel is gone does nothing.
        engine::Ref<SkillUI> self(this);
        engine::UIEventListener::get(*b._BtnObj).onClick.push_back([self](engine::GameObject& button) {
            if (auto* ui = self.get()) ui->SkillButtonMethod(&button);
        });
        if (b._playBtn) {
            engine::UIEventListener::get(*b._playBtn).onClick.push_back([self](engine::GameObject& button) {
                if (auto* ui = self.get()) ui->PlayButtonMethod(&button);
            });
        }
    }
    if (engine::Transform* t = root.find("SkillIndex_Label"))
        skillIndexLabel = t->gameObject().getComponent<engine::UILabel>();
    else
        engine::Log::error(std::string(kScreen) + ": no object 'SkillIndex_Label'");
}

void SkillUI::ChangeSuit(int suitID) {
    UpdateSkillInfo(suitID);
    // Remembered because a click on a set button carries no suit; SkillButtonMethod judges it
    // against curSuit.
    curSuit = suitID;
}

void SkillUI::ChangeSkill(int suitID, int index) {
    // Stored before the repaint, since StateFor reads the choice back from the store.
    SkillButtonMethod(index);
    UpdateSkillInfo(suitID);
}

// Checks the range only, not ownership or level; those are tested in the overload that handles
// clicks.
void SkillUI::SkillButtonMethod(int index) {
    StoreSkillSet(index);
}

void SkillUI::SkillButtonMethod(engine::GameObject* button) {
    if (!_canClickBtn || !button) return;
    const int index = EconomyTools::NumberInName(button->name());
    if (index < 0 || index >= kSetCount) return;
    // Only a set of the equipped suit whose level is reached can be chosen.
    if (StateFor(curSuit, index) != skillBtn::buttonState::canClick) return;
    SkillButtonMethod(index);
    // The whole suit is repainted, because the set that was in use has to lose its mark as well.
    UpdateSkillInfo(curSuit);
}

void SkillUI::PlayButtonMethod(engine::GameObject* button) {
    if (!_canClickBtn || !button) return;
    engine::Transform* parent = button->transform().parent();
    // The button itself carries no number, so the index comes from its parent: under "Skill_7" it
    // is 7. Without a parent, -1 fails the range check.
    const int index = parent ? EconomyTools::NumberInName(parent->gameObject().name()) : -1;
    if (index < 0 || index >= kSetCount) return;
    const skillNames& set = _SkillNames[static_cast<std::size_t>(index)];
    if (E_PlayButton.Count() > 0) E_PlayButton(set.Skill_1_Name, set.Skill_2_Name, set.Skill_3_Name);
}

void SkillUI::UpdateSkillInfo(int suitID) {
    if (skillIndexLabel)
        skillIndexLabel->gameObject().setActive(suitID == PlayerPrefsManager::CurEquipSuit());
    for (skillBtn& b : skillBtns)
        if (b._BtnObj) b._BtnObj->setActive(false);
    for (int index : IndexesOfSuit(suitID)) {
        skillBtn& b = skillBtns[static_cast<std::size_t>(index)];
        if (!b._BtnObj) continue;
        // Switches on the children too, the star and lock included, so the lines that hide them
        // have to come after this one.
        EconomyTools::SetActiveWithChildren(b._BtnObj, true);
        const bool hasStar = b._StarLevel > 0;
        if (b.starValue) {
            b.starValue->gameObject().setActive(hasStar);
            b.starValue->setText(std::to_string(b._StarLevel));
        }
        if (b.starObj) b.starObj->setActive(hasStar);
        b.SetState(StateFor(suitID, index));
    }
}
