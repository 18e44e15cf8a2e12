/*
 * Plays the guided bout by itself, one small step per frame. Each update first finishes presses
 * that are due to end, then either taps the screen or acts on the marked control after a reading
 * delay. Action controls are let go after a few frames, while step controls stay down until the
 * marker moves. Screen taps go through the input queue and control presses through the interface
 * system.
 */
#include "tutorial/GuideAutoplayBot.h"

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/ui/UIBoxCollider.h"
#include "engine/ui/UISystem.h"
#include "tutorial/GuideSceneController.h"
#include "tutorial/NewbieGuideController.h"

namespace {
// Counted down once per update, so a press made in one update ends in the third one after it.
constexpr int kTapFrames = 3;
constexpr const char* kControls[] = {"Back_Button", "Foward_Button", "Attack_Button", "Block_Button",
                                     "Skill_Button"};

bool IsStep(const engine::GameObject& control) {
    return control.name() == "Back_Button" || control.name() == "Foward_Button";
}
} // namespace

// Returns the first match in the order of kControls. A control counts if it and its "Mark" child
// are active and its collider, when it has one, is enabled.
engine::GameObject* GuideAutoplayBot::MarkedControl(const GuideSceneController& guide) {
    if (!guide.UIRootTrans) return nullptr;
    for (const char* name : kControls) {
        engine::Transform* t = guide.UIRootTrans->find(std::string("Player_Control_Panel/") + name);
        if (!t || !t->gameObject().activeInHierarchy()) continue;
        engine::GameObject* mark = t->gameObject().findChild("Mark");
        if (!mark || !mark->activeInHierarchy()) continue;
        auto* collider = t->gameObject().getComponent<engine::UIBoxCollider>();
        if (collider && !collider->enabled()) continue;
        return &t->gameObject();
    }
    return nullptr;
}

// Clears the bot's own state first, then lets go of the control if the interface still has it held
// by key. Calling it with nothing held does no harm.
void GuideAutoplayBot::Release() {
    engine::GameObject* control = held_.get();
    held_.reset();
    holding_ = false;
    if (!control) return;
    if (engine::UISystem* ui = engine::UISystem::current())
        if (ui->isHeldByKey(*control)) ui->releaseObject(*control);
}

void GuideAutoplayBot::onDisable() {
    Release();
}

void GuideAutoplayBot::update() {
    const GuideSceneController* guide = getComponent<GuideSceneController>();
    engine::UISystem* ui = engine::UISystem::current();
    if (!guide || !ui) return;
    engine::Input& input = engine::Input::current();
    const glm::vec2 centre(static_cast<float>(engine::Screen::width()) * 0.5f,
                           static_cast<float>(engine::Screen::height()) * 0.5f);
    // Both countdowns run before the pause check, so a press begun just before the panel opened
    // still gets its release.
    if (pointerUpIn_ > 0 && --pointerUpIn_ == 0) input.pushPointerButton(0, false, centre);
    if (releaseIn_ > 0 && --releaseIn_ == 0) Release();

    const NewbieGuideController* controller = guide->controller.get();
    if (controller && controller->isPanelPaused) return;
    const float dt = engine::Time::unscaledDeltaTime();

    if (guide->WaitingForTap()) {
        looked_ += dt;
        // Waiting for pointerUpIn_ to reach zero keeps a second press from starting before the
        // first one is up.
        if (looked_ >= thinkTime && pointerUpIn_ == 0) {
            input.pushPointerButton(0, true, centre);
            pointerUpIn_ = kTapFrames;
            looked_ = 0.f;
            ++presses;
        }
        return;
    }

    engine::GameObject* marked = MarkedControl(*guide);
    // The comparison also releases the step when the marker moves to another control, not just
    // when it disappears.
    if (holding_) {
        // A step is held until the lesson takes its marker away.
        if (held_.get() != marked) Release();
        return;
    }
    if (held_) return; // a tap still down
    if (!marked) {
        // Without a marker the reading time starts over, so time gathered earlier does not shorten
        // the next delay.
        looked_ = 0.f;
        return;
    }
    looked_ += dt;
    if (looked_ < thinkTime) return;
    looked_ = 0.f;
    // A refused press is retried after another full thinkTime, because looked_ is already back at
    // zero; it is not counted in `presses`.
    if (!ui->pressObject(*marked)) return;
    ++presses;
    held_.reset(marked);
    if (IsStep(*marked))
        holding_ = true;
    else
        releaseIn_ = kTapFrames;
}
