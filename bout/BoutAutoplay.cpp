/*
 * Plays the player's side from delayed observations. Each update numbers the opponent's attacks,
 * stores what it sees in a ring of 64 entries and, when no control is held, decides on the newest
 * entry that is old enough. Decide changes no state; Press and ReleaseHeld carry its answer out on
 * the controls found by Bind. Bind has to come first, since update does nothing without both
 * fencers.
 */
#include "bout/BoutAutoplay.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/UISystem.h"
#include "fencing/EnemyController.h"
#include "fencing/PlayerController.h"

#include <cmath>

namespace {
// Steps are held for about a third of a second, attacks and blocks are taps.
constexpr int kStepHoldFrames = 20;
constexpr int kTapHoldFrames = 3;

bool IsAttacking(const EnemyController& e) {
    return e.curEnumState == CharactorState::Attack || e.curEnumState == CharactorState::Skill;
}
} // namespace

void BoutAutoplay::configure(const engine::SceneData& data) {
    reactionTime = data.getFloat("reactionTime", reactionTime);
    attackRange = data.getFloat("attackRange", attackRange);
    tooClose = data.getFloat("tooClose", tooClose);
    defendChance = data.getFloat("defendChance", defendChance);
    attackChance = data.getFloat("attackChance", attackChance);
}

std::string BoutAutoplay::ControlName(Action action) {
    switch (action) {
    case Forward: return "Foward_Button";
    case Back: return "Back_Button";
    case AttackAction: return "Attack_Button";
    case SkillAction: return "Skill_Button";
    case BlockAction: return "Block_Button";
    case None: break;
    }
    return {};
}

void BoutAutoplay::Bind(PlayerController* player, EnemyController* enemy, engine::Transform* controlPanel) {
    player_.reset(player);
    enemy_.reset(enemy);
    // Slot 0 belongs to None and stays empty. A control that isn't found is logged and its slot
    // left empty, so Press ignores that action.
    for (int a = Forward; a <= BlockAction; ++a) {
        const std::string name = ControlName(static_cast<Action>(a));
        engine::Transform* t = controlPanel ? controlPanel->find(name) : nullptr;
        if (!t) engine::Log::error("BoutAutoplay: no control '" + name + "' to press");
        controls_[a].reset(t ? &t->gameObject() : nullptr);
    }
}

BoutAutoplay::Observation BoutAutoplay::Observe() const {
    Observation o;
    o.time = engine::Time::time();
    const PlayerController* p = player_.get();
    const EnemyController* e = enemy_.get();
    if (p && e) {
        o.distance = std::fabs(e->transform().position().x - p->transform().position().x);
        o.enemyAttacking = IsAttacking(*e);
    }
    o.enemyAttackSerial = enemySerial_;
    return o;
}

BoutAutoplay::Action BoutAutoplay::Decide(const Observation& seen, bool newAttack, float u1, float u2,
                                          float dt) const {
    // One draw settles the answer to an attack: update marks it answered whether or not a block
    // comes out, so a failed draw isn't repeated on later frames.
    if (newAttack) return u1 < defendChance ? BlockAction : None;
    if (seen.enemyAttacking) return None; // too late for anything but waiting
    if (seen.distance > attackRange) return u1 < 0.9f ? Forward : None;
    // Scaling by dt turns a rate per second into a chance per frame: with 0.02 s frames, 5 per
    // second means u1 has to be below 0.1.
    if (seen.distance < tooClose) return u1 < 5.f * dt ? Back : None;
    if (u1 < attackChance * dt) return u2 < 0.75f ? AttackAction : SkillAction;
    return None;
}

void BoutAutoplay::Press(Action action) {
    engine::GameObject* control = controls_[action].get();
    if (!control) return;
    bool pressed = false;
    if (engine::UISystem* ui = engine::UISystem::current())
        pressed = ui->pressObject(*control);
    else if (control->activeInHierarchy()) {
        engine::UISystem::sendPress(*control, true);
        pressed = true;
    }
    if (!pressed) return;
    ++presses;
    held_ = action;
    holdFrames_ = (action == Forward || action == Back) ? kStepHoldFrames : kTapHoldFrames;
}

void BoutAutoplay::ReleaseHeld() {
    if (held_ == None) return;
    engine::GameObject* control = controls_[held_].get();
    // Cleared before the control is looked at, so the bot is free to act again even if the control
    // is gone.
    held_ = None;
    if (!control) return;
    if (engine::UISystem* ui = engine::UISystem::current()) {
        if (ui->isHeldByKey(*control)) ui->releaseObject(*control);
    } else {
        engine::UISystem::sendPress(*control, false);
        engine::UISystem::sendClick(*control);
    }
}

// The countdown that lets a control go runs in update, so a control still held is released here.
void BoutAutoplay::onDisable() { ReleaseHeld(); }

void BoutAutoplay::update() {
    PlayerController* p = player_.get();
    EnemyController* e = enemy_.get();
    if (!p || !e) return;
    const bool attacking = IsAttacking(*e);
    // Counts only the start of an attack; going straight from Attack to Skill keeps the same
    // number.
    if (attacking && !enemyWasAttacking_) ++enemySerial_;
    enemyWasAttacking_ = attacking;

    history_[head_] = Observe();
    head_ = (head_ + 1) % history_.size();
    if (count_ < history_.size()) ++count_;

    if (held_ != None) {
        // A tap of 3 frames is let go on the third update after the press, and the next decision
        // waits one update more.
        if (--holdFrames_ <= 0) ReleaseHeld();
        return;
    }
    // Fencing only: not while the ready banner runs, during a reset or after the bout.
    if (!p->canPressButton || !p->isActiveAndEnabled()) return;
    const double now = engine::Time::time();
    const Observation* seen = nullptr;
    // Walks back from the entry just written: with head_ wrapped to 0, i = 1 gives (0 + 64 - 1) %
    // 64 = 63. At 60 frames a second the ring reaches back about 1.05 s; with a longer
    // reactionTime no entry would qualify and the bot would stand still.
    for (std::size_t i = 1; i <= count_; ++i) {
        const Observation& o = history_[(head_ + history_.size() - i) % history_.size()];
        if (now - o.time >= reactionTime) {
            seen = &o;
            break;
        }
    }
    if (!seen) return;
    const bool newAttack = seen->enemyAttacking && seen->enemyAttackSerial != lastAnsweredSerial_;
    if (newAttack) lastAnsweredSerial_ = seen->enemyAttackSerial;
    const float u1 = engine::Random::value();
    const float u2 = engine::Random::value();
    const Action action = Decide(*seen, newAttack, u1, u2, engine::Time::deltaTime());
    if (action != None && p->IsNormalState()) Press(action);
}
