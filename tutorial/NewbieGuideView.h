#pragma once

#include "engine/ui/UITweener.h"
#include "framework/MVC_View.h"

#include <string>

namespace engine {
class GameObject;
class Transform;
class TweenColor;
class UILabel;
class UISprite;
} // namespace engine

// The guided first bout's view, registered as "NewbieGuide" on the UI root: the hint box,
// the markers on the five controls, the black board that darkens everything but the
// control to use, the score and time labels and the coach picture.
//
// Controls are numbered 0 back, 1 forward, 2 attack, 3 block, 4 skill; other numbers do
// nothing.
class NewbieGuideView : public MVC_View {
public:
    static constexpr const char* Remind_Move = "Use movement to control distance";
    static constexpr const char* Remind_Attack = "A successful hit can get scores";
    static constexpr const char* Remind_Skill = "Use the skills to make your attacks more changeable";
    static constexpr const char* Remind_Block = "Defense can resist most of the attacks";

    // Background depths of a control lifted above the board and of one left beneath it.
    static constexpr int kShownDepth = 1;
    static constexpr int kHiddenDepth = -1;

    void InitiateName() override;
    // Looks up the objects of the guide under the UI root (errors name what is missing).
    void InitiateData(engine::Transform* UIRoot);

    void ReminderShow(bool isShow, const std::string& text);
    void SetButtonMark(int ButtonID, bool isMarked);
    // The control's background (and with it its icon) rises above the board or sinks
    // beneath it.
    void SetDepthToShow(int ID, bool canShow);
    void CoachShow(engine::UITweener::Callback callBack);
    // Forward: darken to `alpha`; otherwise clear (`alpha` is ignored).
    void BlackBoardColorTween(bool isFoward, float alpha);
    void UpdatePlayerScore(int score);
    void UpdateEnemyScore(int score);

    // The control's background sprite and marker by number, nullptr for other numbers.
    engine::UISprite* ButtonSprite(int ID) const;
    engine::GameObject* ButtonMark(int ID) const;

    engine::UILabel* reminderLabel = nullptr;
    engine::GameObject* BackMark = nullptr;
    engine::GameObject* FowardMark = nullptr;
    engine::GameObject* AttackMark = nullptr;
    engine::GameObject* BlockMark = nullptr;
    engine::GameObject* SkillMark = nullptr;
    engine::TweenColor* BlackBoardTween = nullptr;
    engine::UISprite* backSprite = nullptr;
    engine::UISprite* fowardSprite = nullptr;
    engine::UISprite* attackSprite = nullptr;
    engine::UISprite* blockSprite = nullptr;
    engine::UISprite* skillSprite = nullptr;
    engine::UILabel* playerScore = nullptr;
    engine::UILabel* enemyScore = nullptr;
    engine::GameObject* coachObj = nullptr;
    engine::UILabel* timeLabel = nullptr;

private:
    engine::GameObject* Find(engine::Transform* root, const std::string& path) const;
};
