/*
 * Finds the guide's widgets by their paths under the UI root, then changes them on request.
 * InitiateData has to run first, since it fills the pointers that the show and update methods work
 * on. A path that is not found logs an error and leaves its pointer null, and those methods check
 * for null, so a missing widget loses only its own effect.
 */
#include "tutorial/NewbieGuideView.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/ui/TweenAlpha.h"
#include "engine/ui/TweenColor.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISprite.h"
#include "framework/MVCName.h"

namespace {
// The order is the control numbering, shared with the arrays in InitiateData, ButtonSprite and
// ButtonMark. Reordering one list alone would mark or lift the wrong control.
constexpr const char* kControls[] = {"Back_Button", "Foward_Button", "Attack_Button", "Block_Button",
                                     "Skill_Button"};
} // namespace

void NewbieGuideView::InitiateName() {
    _name = MVCName::NewbieGuide;
}

engine::GameObject* NewbieGuideView::Find(engine::Transform* root, const std::string& path) const {
    engine::Transform* t = root ? root->find(path) : nullptr;
    if (!t) engine::Log::error("NewbieGuideView: no '" + path + "' under the UI root");
    return t ? &t->gameObject() : nullptr;
}

void NewbieGuideView::InitiateData(engine::Transform* UIRoot) {
    auto sprite = [](engine::GameObject* o) { return o ? o->getComponent<engine::UISprite>() : nullptr; };
    auto label = [](engine::GameObject* o) { return o ? o->getComponent<engine::UILabel>() : nullptr; };
    // Addresses of the members, so that the loop can fill them by number: for i = 2 the sprite of
    // Attack_Button goes to attackSprite and its Mark child to AttackMark.
    engine::UISprite** sprites[] = {&backSprite, &fowardSprite, &attackSprite, &blockSprite, &skillSprite};
    engine::GameObject** marks[] = {&BackMark, &FowardMark, &AttackMark, &BlockMark, &SkillMark};
    for (int i = 0; i < 5; ++i) {
        const std::string path = std::string("Player_Control_Panel/") + kControls[i];
        *sprites[i] = sprite(Find(UIRoot, path));
        *marks[i] = Find(UIRoot, path + "/Mark");
    }
    if (engine::GameObject* hint = Find(UIRoot, "Reminder/Label")) reminderLabel = label(hint);
    // The board may sit in the control panel, so that a lifted control can rise above it.
    engine::GameObject* board = UIRoot ? UIRoot->gameObject().findDescendant("BlackBoard_Sprite") : nullptr;
    if (!board) engine::Log::error("NewbieGuideView: no 'BlackBoard_Sprite' under the UI root");
    if (board) {
        BlackBoardTween = board->getComponent<engine::TweenColor>();
        if (!BlackBoardTween) engine::Log::error("NewbieGuideView: 'BlackBoard_Sprite' has no colour tween");
        // The board darkens while time stands still.
        if (BlackBoardTween) BlackBoardTween->ignoreTimeScale = true;
    }
    playerScore = label(Find(UIRoot, "Upper_Panel/PlayerInfo_Sprite/Score_Label"));
    enemyScore = label(Find(UIRoot, "Upper_Panel/EnemyInfo_Sprite/Score_Label"));
    timeLabel = label(Find(UIRoot, "Upper_Panel/Time_Sprite/Time_Label"));
    coachObj = Find(UIRoot, "Coach_Sprite");
}

void NewbieGuideView::ReminderShow(bool isShow, const std::string& text) {
    if (!reminderLabel) return;
    // Hiding ignores the text, so the label keeps its last hint.
    if (isShow) reminderLabel->setText(text);
    // The label's parent is the box, so switching it takes the frame and the text together.
    if (engine::Transform* box = reminderLabel->transform().parent()) box->gameObject().setActive(isShow);
}

engine::UISprite* NewbieGuideView::ButtonSprite(int ID) const {
    engine::UISprite* sprites[] = {backSprite, fowardSprite, attackSprite, blockSprite, skillSprite};
    // The range is checked before the array is read, so -1 or 5 gives nullptr.
    return ID >= 0 && ID < 5 ? sprites[ID] : nullptr;
}

engine::GameObject* NewbieGuideView::ButtonMark(int ID) const {
    engine::GameObject* marks[] = {BackMark, FowardMark, AttackMark, BlockMark, SkillMark};
    return ID >= 0 && ID < 5 ? marks[ID] : nullptr;
}

void NewbieGuideView::SetButtonMark(int ButtonID, bool isMarked) {
    if (engine::GameObject* mark = ButtonMark(ButtonID)) mark->setActive(isMarked);
}

void NewbieGuideView::SetDepthToShow(int ID, bool canShow) {
    engine::UISprite* background = ButtonSprite(ID);
    if (!background) return;
    // Lifted, the background gets depth 1 and its icon 2; lowered, both get -1.
    const int depth = canShow ? kShownDepth : kHiddenDepth;
    background->setDepth(depth);
    // The icon stays on its background: just above it when lifted, beside it beneath the board.
    if (engine::GameObject* icon = background->gameObject().findChild("Sprite"))
        if (auto* s = icon->getComponent<engine::UISprite>()) s->setDepth(canShow ? depth + 1 : depth);
}

// The callback also runs at once when the picture or its tween is missing, so a caller that waits
// for it is not left hanging.
void NewbieGuideView::CoachShow(engine::UITweener::Callback callBack) {
    if (!coachObj) {
        // Without the picture the guide still ends.
        if (callBack) callBack();
        return;
    }
    coachObj->setActive(true);
    auto* tween = coachObj->getComponent<engine::TweenAlpha>();
    if (!tween) {
        engine::Log::error("NewbieGuideView: 'Coach_Sprite' has no alpha tween");
        if (callBack) callBack();
        return;
    }
    // Added before the tween starts, so that it is in place when the tween finishes. The move
    // leaves callBack unusable from here on.
    tween->addOnFinished(std::move(callBack));
    tween->playForward();
}

void NewbieGuideView::BlackBoardColorTween(bool isFoward, float alpha) {
    if (!BlackBoardTween) return;
    if (isFoward) {
        // The target is set before playing, so that this run heads for the new darkness. Only
        // alpha changes; the target's red, green and blue stay as they were.
        BlackBoardTween->to.a = alpha;
        BlackBoardTween->playForward();
    } else {
        BlackBoardTween->playReverse();
    }
}

void NewbieGuideView::UpdatePlayerScore(int score) {
    if (playerScore) playerScore->setText(std::to_string(score));
}

void NewbieGuideView::UpdateEnemyScore(int score) {
    if (enemyScore) enemyScore->setText(std::to_string(score));
}
