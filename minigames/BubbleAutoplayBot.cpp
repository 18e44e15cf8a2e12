/*
 * Steers the fencer by predicting where the next bubble will cross the strike height. Each update
 * first lets go of last frame's attack press, then compares the prediction from NextBubble and the
 * resting spot from Home with the fencer's position, and turns the result into presses and
 * releases through Hold. The held flags pair each accepted press with a later release. Bind has to
 * be called first, because without a manager an update only releases the controls.
 */
#include "minigames/BubbleAutoplayBot.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/UISystem.h"
#include "minigames/BubbleController.h"
#include "minigames/BubbleObjectPool.h"
#include "minigames/HitBubblePlayerController.h"
#include "minigames/HitBubblesManager.h"

#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include <cmath>
#include <cstdlib>
#include <limits>

namespace {
// A missing UI root or child gives null, which Hold and Tap ignore, so a layout lacking one button
// loses just that control.
engine::GameObject* Control(engine::Transform* gameUI, const char* name) {
    engine::Transform* t = gameUI ? gameUI->find(name) : nullptr;
    return t ? &t->gameObject() : nullptr;
}
} // namespace

void BubbleAutoplayBot::Bind(HitBubblesManager* manager, engine::Transform* gameUI) {
    manager_.reset(manager);
    forward_.reset(Control(gameUI, "Foward_Button"));
    back_.reset(Control(gameUI, "Back_Button"));
    attack_.reset(Control(gameUI, "Attack_Button"));
    gold_.reset(Control(gameUI, "BackGround_Button"));
}

// Takes the wanted state and acts only on a change, so update can call it each frame. The flag is
// set only when the UI accepts the press, so a refused press is tried again on the next call.
void BubbleAutoplayBot::Hold(engine::GameObject* control, bool& held, bool down) {
    engine::UISystem* ui = engine::UISystem::current();
    if (!ui || !control || held == down) return;
    if (down) {
        if (ui->pressObject(*control)) {
            held = true;
            ++presses;
        }
    } else {
        ui->releaseObject(*control);
        held = false;
    }
}

void BubbleAutoplayBot::Tap(engine::GameObject* control) {
    engine::UISystem* ui = engine::UISystem::current();
    if (!ui || !control) return;
    if (ui->pressObject(*control)) {
        ++presses;
        ui->releaseObject(*control);
    }
}

void BubbleAutoplayBot::ReleaseAll() {
    Hold(forward_.get(), forwardHeld_, false);
    Hold(back_.get(), backHeld_, false);
    Hold(attack_.get(), attackHeld_, false);
}

// Without this, a control held at the moment of disabling would stay down, as update no longer
// runs to release it.
void BubbleAutoplayBot::onDisable() {
    ReleaseAll();
}

// A bubble moves 1 / tan(70°) = 0.364 to the left for each unit it falls. From a tube at x 5, y 4
// it drops 2.75 to the strike height and crosses it near x 4.0; subtracting the reach of 1.8 puts
// the fencer at about 2.2. The result is the mean over the three tubes. The angle is the default
// of a newly constructed BubbleController.
float BubbleAutoplayBot::Home() const {
    HitBubblesManager* m = manager_.get();
    if (!m) return 0.f;
    // Where each tube's bubbles cross the strike height, 'Angel' degrees below the horizontal.
    const float slope = std::tan(glm::radians(BubbleController().Angel));
    float sum = 0.f;
    for (const glm::vec3& tube : m->bornPosition)
        sum += tube.x - (tube.y - strikeHeight) / slope;
    return sum / static_cast<float>(m->bornPosition.size()) - reach;
}

// `seconds` doubles as the running minimum, so with no candidate it ends at the largest float.
// `strikeX` is written only when a bubble is found, so callers must test the result first.
BubbleController* BubbleAutoplayBot::NextBubble(float& seconds, float& strikeX) const {
    HitBubblesManager* m = manager_.get();
    if (!m || !m->bubblePool) return nullptr;
    BubbleController* best = nullptr;
    seconds = std::numeric_limits<float>::max();
    for (const auto& ref : m->bubblePool->usedList) {
        BubbleController* b = ref.get();
        if (!b || b->hasTouchSomething || !b->canMove) continue;
        const glm::vec3 p = b->transform().position();
        const float fall = -b->velocityDirection.y * b->velocityValue;
        // This also keeps the division below away from zero. With speed 2 at 70° the fall is 1.88
        // per second, so a bubble 2 above the strike height has about 1.06 s to go.
        if (fall <= 0.f) continue;
        // Bubbles just below the strike height can still be struck for a moment.
        const float t = (p.y - strikeHeight) / fall;
        if (t < -0.1f || t >= seconds) continue;
        seconds = t;
        strikeX = p.x + b->velocityDirection.x * b->velocityValue * t;
        best = b;
    }
    return best;
}

void BubbleAutoplayBot::update() {
    HitBubblesManager* m = manager_.get();
    HitBubblePlayerController* player = m ? m->playerController.get() : nullptr;
    if (!m || !player || !m->isGameStart || m->isGameFinish) {
        ReleaseAll();
        return;
    }
    // The attack control is tapped: released the frame after it was pressed.
    Hold(attack_.get(), attackHeld_, false);
    // The flag is set before the tap, so the gold display is tapped once at most, whether or not
    // the UI accepts it.
    if (m->score >= HitBubblesManager::kWinScore && !collected_) {
        collected_ = true;
        ReleaseAll();
        Tap(gold_.get());
        return;
    }
    float seconds = 0.f, strikeX = 0.f;
    const bool falling = NextBubble(seconds, strikeX) != nullptr;
    const float x = player->transform().position().x;
    const float home = Home();
    const bool attacking = player->curEnumState == CharactorState::Attack;
    // A bubble about to arrive: stand still and lunge at the right moment; otherwise walk
    // back to the spot from which a lunge reaches all three tubes' paths.
    const bool arriving = falling && seconds < strikeTime + 0.25f;
    // Forward is towards larger x. The tolerance leaves a band of 0.12 either side of home in
    // which neither control is held; without it the fencer would keep stepping to and fro across
    // the spot.
    Hold(forward_.get(), forwardHeld_, !attacking && !arriving && x < home - moveTolerance);
    Hold(back_.get(), backHeld_, !attacking && !arriving && x > home + moveTolerance);
    // With the defaults the lunge starts 0.05 to 0.17 s before the crossing, and only if the
    // bubble will pass within 0.7 of the blade's reach. CanTakeCommand is asked first because the
    // fencer drops an attack it cannot take.
    if (falling && std::fabs(seconds - strikeTime) <= timeTolerance &&
        std::fabs(strikeX - reach - x) < strikeTolerance && player->CanTakeCommand())
        Hold(attack_.get(), attackHeld_, true);
}
