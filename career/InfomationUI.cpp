/*
 * Fills the level panel for one city and level, and turns its buttons into closing the panel or
 * loading the fight. awake finds the parts and attaches the handlers; InformationShow then drives
 * the rest, calling one setter per section and registering a back-key action. The level number
 * alone selects the icon, rule and conditions through FaceOf, while the stars come from the saved
 * progress and the gold from the city table. Closing hides the panel and raises Event_CloseButton.
 */
#include "career/InfomationUI.h"

#include "data/CSVManager.h"
#include "data/CSV_City.h"
#include "data/PlayerPrefsManager.h"
#include "framework/AudioManager.h"
#include "framework/BackListener.h"
#include "framework/ConditionDescription.h"
#include "framework/GameData.h"
#include "framework/SceneManager.h"
#include "framework/SceneName.h"
#include "platform/MyFlurry.h"
#include "platform/Platform.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/ui/UIBoxCollider.h"
#include "engine/ui/UIEventListener.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISprite.h"

#include <sstream>

namespace {
void SetActiveWithChildren(engine::GameObject* object, bool active) {
    if (!object) return;
    object->setActive(active);
    for (engine::Transform* child : object->transform().children())
        SetActiveWithChildren(&child->gameObject(), active);
}

// A number in its shortest decimal form: 150 prints "150", 2.5 prints "2.5".
std::string ShortestText(float value) {
    std::ostringstream out;
    // The stream's default of 6 digits would print 1234567 as 1.23457e+06; with 9 it comes out in
    // full.
    out.precision(9);
    out << value;
    return out.str();
}

const InfomationUI::LevelFace kRegular{
    "map_3_3",
    "Get 3 points to win",
    {ConditionDescription::regular_1, ConditionDescription::regular_2, ConditionDescription::regular_3}};
const InfomationUI::LevelFace kTime{
    "map_7_3",
    "Get more points in the end",
    {ConditionDescription::time_1, ConditionDescription::time_2, ConditionDescription::time_3}};
const InfomationUI::LevelFace kAttackOnce{"map_6_3",
                                          "Get a point to win",
                                          {ConditionDescription::attackOnce_1,
                                           ConditionDescription::attackOnce_2,
                                           ConditionDescription::attackOnce_3}};
const InfomationUI::LevelFace kChampionShip{"map_8_3",
                                            "Win 3 rounds continuously",
                                            {ConditionDescription::championship_1,
                                             ConditionDescription::championship_2,
                                             ConditionDescription::championship_3}};
} // namespace

// Levels 2, 4 and 6 have modes of their own; any other number, even one out of range, gets the
// regular face. The result refers to a constant that lives as long as the program, so callers may
// keep the reference.
const InfomationUI::LevelFace& InfomationUI::FaceOf(int level) {
    switch (level) {
    case 2:
        return kTime;
    case 4:
        return kAttackOnce;
    case 6:
        return kChampionShip;
    default:
        return kRegular;
    }
}

void InfomationUI::awake() {
    engine::GameObject& self = gameObject();
    // Both lookups log a missing part and return nullptr; the setters test each reference, so an
    // incomplete panel still shows the parts it has.
    auto sprite = [&](const std::string& path) {
        engine::GameObject* g = self.findChild(path);
        auto* s = g ? g->getComponent<engine::UISprite>() : nullptr;
        if (!s) engine::Log::error("InfomationUI: the panel has no sprite '" + path + "'");
        return s;
    };
    auto label = [&](const std::string& path) {
        engine::GameObject* g = self.findChild(path);
        auto* l = g ? g->getComponent<engine::UILabel>() : nullptr;
        if (!l) engine::Log::error("InfomationUI: the panel has no label '" + path + "'");
        return l;
    };
    levelSprite.reset(sprite("Level_Sprite"));
    levelLabel.reset(label("Level_Sprite/Level_Label"));
    for (std::size_t k = 0; k < 3; ++k) {
        starSprite[k].reset(sprite("Condition_Parent/Star_" + std::to_string(k)));
        conditionLabel[k].reset(label("Condition_Parent/Condition_" + std::to_string(k)));
    }
    cashLabel.reset(label("RewardBackGround_Sprite/Gold_Parent/Label"));
    ruleLabel.reset(label("Rule_Label"));
    startButton_ = self.findChild("Start_Button");
    if (startButton_) {
        startBtnBack.reset(startButton_->getComponent<engine::UISprite>());
        if (engine::GameObject* caption = startButton_->findChild("Sprite"))
            startBtnFoward.reset(caption->getComponent<engine::UISprite>());
    }

    // The handlers capture a Ref instead of the bare pointer and test it on each call, since the
    // listeners may outlast this component.
    engine::Ref<InfomationUI> me(this);
    if (engine::GameObject* close = self.findChild("Close_Button")) {
        // Passing the button on tells CloseBtnMethod that the press did not come from the back
        // key.
        engine::UIEventListener::get(*close).onClick.push_back([me](engine::GameObject& b) {
            if (InfomationUI* ui = me.get()) ui->CloseBtnMethod(&b);
        });
    } else {
        engine::Log::error("InfomationUI: the panel has no 'Close_Button'");
    }
    if (startButton_) {
        auto& listener = engine::UIEventListener::get(*startButton_);
        listener.onClick.push_back([me](engine::GameObject& b) {
            if (InfomationUI* ui = me.get()) ui->StartBtnMethod(&b);
        });
        // Called on press and on release, so the same handler puts the normal pictures back.
        listener.onPress.push_back([me](engine::GameObject&, bool pressed) {
            InfomationUI* ui = me.get();
            if (!ui) return;
            if (engine::UISprite* back = ui->startBtnBack.get())
                back->setSpriteName(pressed ? "Down_button2" : "button");
            if (engine::UISprite* caption = ui->startBtnFoward.get())
                caption->setSpriteName(pressed ? "En-garde!2" : "En-garde!");
        });
    } else {
        engine::Log::error("InfomationUI: the panel has no 'Start_Button'");
    }
}

// City and level matter just for showing; the hiding branch ignores them.
void InfomationUI::InformationShow(bool isShow, int city, int level) {
    if (isShow) {
        SetActiveWithChildren(&gameObject(), true);
        // StartBtnMethod leaves this flag set, so without the reset a panel shown again would
        // refuse to start.
        starting_ = false;
        LevelInfoSet(city, level);
        ConditionSet(city, level);
        RewardSet(city, level);
        RuleSet(level);
        engine::Ref<InfomationUI> me(this);
        // Each showing adds one back action, which has to be matched by one removal when the panel
        // closes; CloseBtnMethod takes care of that for the close button.
        BackListener::PushBackMethod([me] {
            if (InfomationUI* ui = me.get()) ui->CloseBtnMethod(nullptr);
        });
    } else {
        SetActiveWithChildren(&gameObject(), false);
        // Raised after hiding, so whoever listens finds the panel already inactive.
        Event_CloseButton();
    }
}

void InfomationUI::LevelInfoSet(int city, int level) {
    if (engine::UISprite* icon = levelSprite.get()) {
        icon->setSpriteName(FaceOf(level).iconSprite);
        icon->makePixelPerfect();
    }
    if (engine::UILabel* label = levelLabel.get())
        label->setText("Level " + std::to_string(city) + "-" + std::to_string(level));
}

void InfomationUI::ConditionSet(int city, int level) {
    const LevelFace& face = FaceOf(level);
    const int stars = PlayerPrefsManager::GetLevelStarCountState(city, level);
    for (std::size_t k = 0; k < 3; ++k) {
        if (engine::UILabel* row = conditionLabel[k].get()) row->setText(face.conditions[k]);
        // Stars fill from the left: with 2 earned, stars 0 and 1 get "Star_1" and star 2 gets
        // "Star_2".
        if (engine::UISprite* star = starSprite[k].get())
            star->setSpriteName(static_cast<int>(k) < stars ? "Star_1" : "Star_2");
    }
}

void InfomationUI::RewardSet(int city, int level) {
    engine::UILabel* label = cashLabel.get();
    if (!label) return;
    const CSV_City* row = CSVManager::Instance().CSV_CityDic.Find(city);
    // Levels count from 1 and the gold list from 0, so level 3 reads entry 2. Level 0 would wrap
    // to a huge index here, but the test below rejects it before the list is read.
    const auto index = static_cast<std::size_t>(level - 1);
    if (!row || level < 1 || index >= row->RegularGoldWin.size()) {
        engine::Log::error("InfomationUI: the city table has no gold for city " + std::to_string(city) +
                           " level " + std::to_string(level));
        label->setText("0");
        return;
    }
    label->setText(ShortestText(row->RegularGoldWin[index]));
}

void InfomationUI::RuleSet(int level) {
    if (engine::UILabel* label = ruleLabel.get()) label->setText(FaceOf(level).rule);
}

// The 1, 1 are mere fillers for the hiding branch. The back action is removed here for a button
// press alone; the back key arrives with nullptr and skips the removal.
void InfomationUI::CloseBtnMethod(engine::GameObject* button) {
    InformationShow(false, 1, 1);
    if (button) BackListener::RemoveTopMethod();
}

// Takes the bout from GameData, not from the arguments InformationShow was given, so both must
// name the same city and level when the panel opens.
void InfomationUI::StartBtnMethod(engine::GameObject*) {
    const int city = GameData::CurCityID;
    const int level = GameData::Level;
    // One press starts one bout, however fast the second one comes.
    if (starting_) return;
    starting_ = true;
    // The saved flag limits this report to the first start of each city and level; the one below
    // is sent for the first start of any level.
    if (!PlayerPrefsManager::Flurry_GetFirstEnter(city, level)) {
        MyFlurry::FirstEnter(city, level);
        PlayerPrefsManager::Flurry_SetFirstEnter(city, level, true);
    }
    if (!PlayerPrefsManager::Flurry_FirstLevelEnGarde()) {
        MyFlurry::LevelEnGarde();
        PlayerPrefsManager::Flurry_FirstLevelEnGarde(true);
    }
    if (AudioManager* audio = AudioManager::Instance()) audio->PlaySoundEffect("ButtonClick");
    SceneManager::Instance().LoadScene(SceneName::FightingScene);
}
