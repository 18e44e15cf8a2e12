/*
 * Moves a bubble and decides how its flight ends. BubbleShow launches it, update carries it along
 * a fixed direction, and then either the blade's trigger contact leads to BeHit or the ground
 * check leads to DropToSometing. Both set hasTouchSomething, which keeps a bubble from being
 * counted twice, and both start the countdown that update runs down before handing the bubble back
 * to its pool.
 */
#include "minigames/BubbleController.h"

#include "data/CSVManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "framework/AudioManager.h"
#include "minigames/BubbleObjectPool.h"
#include "minigames/HitBubblePlayerController.h"
#include "minigames/HitBubblesManager.h"
#include "minigames/HitBubblesUIController.h"

#include <cmath>

namespace {
constexpr int kVelocityKey = 7;
constexpr const char* kWeaponTag = "PlayerWeapon";
} // namespace

void BubbleController::declareFields(engine::SceneFields& f) {
    f.add("Angel", Angel, 70.f);
    f.add("groundHeight", groundHeight, 0.2f);
}

// For 70° this gives (-1, -2.747), normalized to about (-0.342, -0.940). The unit length makes
// velocityValue the true speed along the slant. The angle must stay below 90, where the tangent
// has no finite value.
void BubbleController::SetDirection() {
    const float radians = glm::radians(Angel);
    velocityDirection = glm::normalize(glm::vec3(-1.f, -std::tan(radians), 0.f));
}

void BubbleController::start() {
    if (const CSV_BubbleGame* row = CSVManager::Instance().CSV_BubbleGameDic.Find(kVelocityKey))
        velocityValue = row->Parameter1;
}

// A reused bubble still carries the flags of its last flight, so they are reset here. Activation
// comes last, so the bubble does not appear at its old place.
void BubbleController::BubbleShow(const std::array<glm::vec3, 3>& bornPositions) {
    const int tube = engine::Random::range(0, 3);
    transform().setPosition(bornPositions[static_cast<std::size_t>(tube)]);
    hasTouchSomething = false;
    canMove = true;
    leaveLeft_ = -1.f;
    gameObject().setActive(true);
}

void BubbleController::update() {
    const float dt = engine::Time::deltaTime();
    if (leaveLeft_ >= 0.f) {
        // Leaving: back to the pool once the scaled wait is over.
        leaveLeft_ -= dt;
        if (leaveLeft_ <= 0.f) {
            // Back to the "not leaving" mark before the pool takes the bubble, so that no finished
            // countdown is left on it. If the pool is already gone, the bubble is merely switched
            // off.
            leaveLeft_ = -1.f;
            if (auto owner = pool.lock())
                owner->RemovePoolObject(this);
            else
                gameObject().setActive(false);
        }
        return;
    }
    if (canMove) transform().setPosition(transform().position() + velocityDirection * (dt * velocityValue));
    // The untouched check charges a landing once, although the bubble stays below the ground
    // height while it waits to leave.
    if (!hasTouchSomething && transform().position().y < groundHeight) DropToSometing(true);
}

// Checked for as long as the contact lasts, not only when it begins, so a bubble already touching
// the blade is struck as soon as a lunge starts.
void BubbleController::onTriggerStay(engine::Collider& other) {
    if (hasTouchSomething) return;
    if (!other.gameObject().compareTag(kWeaponTag)) return;
    HitBubblePlayerController* player = playerConroller.get();
    if (!player || player->curEnumState != CharactorState::Attack) return;
    BeHit();
}

void BubbleController::BeHit() {
    hasTouchSomething = true;
    canMove = false;
    if (HitBubblesManager* m = manager.get()) {
        m->PlayPopEffect(transform().position());
        m->GetScore();
    }
    if (AudioManager* audio = AudioManager::Instance()) audio->PlaySoundEffect("Bomb");
    Leave();
}

void BubbleController::DropToSometing(bool scoreReduced) {
    hasTouchSomething = true;
    canMove = false;
    if (scoreReduced) {
        if (HitBubblesManager* m = manager.get()) {
            // Going from 1 to 0 ends the game at once, and that clears the bubbles in flight. This
            // one is skipped there because it was marked touched above.
            m->FaultTimes(m->FaultTimes() - 1);
            if (HitBubblesUIController* ui = m->UIController()) ui->MissShow();
        }
    }
    Leave();
}

void BubbleController::Leave() {
    // Counted down in update (scaled time) rather than in a routine: a bubble leaving
    // allocates nothing.
    leaveLeft_ = kLeaveDelay;
}
