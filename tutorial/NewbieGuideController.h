#pragma once

#include "engine/core/Object.h"
#include "engine/ui/UIEventListener.h"
#include "framework/MVC_Controller.h"

#include <memory>

namespace engine {
class GameObject;
class Transform;
class UISprite;
} // namespace engine

class GuideSceneController;
class NewbieGuideModel;
class NewbieGuideView;
class PauseController;
class PlayerController;

// The guided first bout's screen controller, registered as "NewbieGuide" on the UI root:
// connects the five controls to the player, swaps a lesson's control over to the lesson's
// own handler, runs the lessons' timed parts for the script on the main camera, keeps the
// score labels up to date and wires the pause panel.
class NewbieGuideController : public MVC_Controller {
public:
    static constexpr const char* pressedSpriteName = "anniu";
    static constexpr const char* normalSpriteName = "anniu2";
    static constexpr int kPauseDepth = 3;

    void InitiateName() override;
    void UseMVC() override;
    // The first-frame step; the script runs it before its own (it needs the view's objects
    // and the pause panel), so it does its work once, whoever calls first.
    void start() override;

    void RegisterModelEvent();
    void InitiatePauseController();
    void PauseMethod();
    void ContinueMethod();
    void RegisterButtonEvent(engine::Transform* UIRoot, PlayerController* playerController);
    void RegisterPlayerEvent(PlayerController* player);
    void AttackShow(bool isAttackSmall);
    void RegisterAttackSmallGuide();
    void ResetAttackState() { tapAttack = false; }

    // Lesson handlers, each put on its control as the only press listener.
    void AttackSmallGuide(engine::GameObject& control, bool isPress);
    void BlockGuide(engine::GameObject& control, bool isPress);
    void BlockToAttackSmallGuide(engine::GameObject& control, bool isPress);
    void AttackBigGuide(engine::GameObject& control, bool isPress);

    // The lessons' timed parts.
    engine::Routine EnemyMoveFoward();
    engine::Routine PlayerBlock();
    engine::Routine AttackBigGuideRoutine();
    engine::Routine Guide_1_Finish();
    void PanelHideAlphaFinish();

    // Replaces every press listener of a control by one handler of this controller.
    void SetOnlyListener(engine::GameObject* control,
                         void (NewbieGuideController::*handler)(engine::GameObject&, bool));
    // A lesson's control lifted above the board in place of another, marked, pressable once
    // and (with a handler) handled by that handler alone.
    void LiftControl(int hide, int show, void (NewbieGuideController::*handler)(engine::GameObject&, bool));
    // Enables or disables a control's collider (a disabled control cannot be pressed).
    static void SetColliderEnabled(engine::GameObject* control, bool enabled);
    // Control number (0 back, 1 forward, 2 attack, 3 block, 4 skill) to its object.
    engine::GameObject* Button(int ID) const;

    std::shared_ptr<NewbieGuideModel> model;
    NewbieGuideView* view = nullptr;
    engine::GameObject* back_Btn = nullptr;
    engine::GameObject* foward_Btn = nullptr;
    engine::GameObject* attack_Btn = nullptr;
    engine::GameObject* block_Btn = nullptr;
    engine::GameObject* skill_Btn = nullptr;
    engine::UIEventListener::PressHandler attackEvent;
    engine::UIEventListener::PressHandler blockEvent;
    engine::UIEventListener::PressHandler skillEvent;
    bool tapAttack = false;
    engine::Ref<GuideSceneController> guidesceneController;
    engine::Ref<PlayerController> player;
    PauseController* pauseController = nullptr;
    engine::UISprite* backSprite = nullptr;
    engine::UISprite* fowardSprite = nullptr;
    engine::UISprite* attackSprite = nullptr;
    engine::UISprite* defenceSprite = nullptr;
    engine::UISprite* skillSprite = nullptr;
    // The pause panel is open: the lesson controls wait with the rest.
    bool isPanelPaused = false;

private:
    // A lesson's control may act now: its lesson is waiting and the pause panel is closed.
    bool LessonWaiting() const;
    // The press of a lesson's control, taken once: its pressed look, then (on the first
    // press while the lesson waits) its marker and collider go; true when taken.
    bool TakeLessonPress(int ID, engine::UISprite* sprite, bool isPress);
    static void ShowPressed(engine::UISprite* sprite, bool isPress);
    static void SetWhite(engine::UISprite* sprite);
    bool started_ = false;
};
