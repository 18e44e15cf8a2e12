/*
 * Plays the player's fencer from delayed observations. Each update counts the opponent's attacks,
 * records what is visible now in a ring buffer, then acts on the newest entry that is at least
 * reactionTime old. A held control is dealt with first and blocks new decisions until it is
 * released; otherwise Decide picks an action and Press sends it to the panel's button or straight
 * to the controller. The attack serial stored in each observation ties a delayed threat to one
 * attack, so that attack is answered once.
 */
#include "fencing/AutoplayBot.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/UISystem.h"
#include "fencing/EnemyController.h"
#include "fencing/PlayerController.h"

#include <cmath>

void AutoplayBot::declareFields(engine::SceneFields& f) {
    f.add("reactionTime", reactionTime, 0.2f);
    f.add("attackRange", attackRange, 2.3f);
    f.add("defendChance", defendChance, 0.6f);
    f.add("lungeChance", lungeChance, 0.6f);
    f.add("tooClose", tooClose, 1.2f);
    f.add("lungeSpeed", lungeSpeed, 3.f);
    f.add("closeReach", closeReach, 1.6f);
    f.add("backTo", backTo, 2.8f);
    f.add("maxStepTime", maxStepTime, 4.f);
}

AutoplayBot::Observation AutoplayBot::Observe(float dt) {
    Observation o;
    o.time = engine::Time::time();
    const PlayerController* p = player.get();
    const EnemyController* e = enemy.get();
    if (p && e) {
        const float px = p->transform().position().x;
        const float ex = e->transform().position().x;
        o.distance = std::fabs(ex - px);
        o.enemyAttacking =
            e->curEnumState == CharactorState::Attack || e->curEnumState == CharactorState::Skill;
        // Towards the player is towards the player's side of the piste.
        if (hasLastEnemyX_ && dt > 0.f) o.enemyClosing = (ex < px ? ex - lastEnemyX_ : lastEnemyX_ - ex) / dt;
        lastEnemyX_ = ex;
        hasLastEnemyX_ = true;
    }
    o.enemyAttackSerial = enemySerial_;
    return o;
}

// With the defaults, an attack closing at 2 is no threat from distance 2.0 but is one from 1.5.
bool AutoplayBot::IsThreat(const Observation& seen) const {
    return seen.enemyAttacking &&
           (lungeSpeed <= 0.f || seen.enemyClosing > lungeSpeed || seen.distance < closeReach);
}

// The order matters: an attack is handled before distance, so the bot does not walk into it. In
// range with no attack, the default chances give 45% attack (0.6 x 0.75), 15% skill and 40% step
// back.
AutoplayBot::Action AutoplayBot::Decide(const Observation& seen, bool newThreat, float u1, float u2) const {
    // An attack coming: parry it, or get out of its way.
    if (newThreat) return u1 < defendChance ? BlockAction : Back;
    if (seen.enemyAttacking) return None; // already answered: see where the attack goes
    if (seen.distance > attackRange) return u1 < 0.9f ? Forward : None;
    if (seen.distance < tooClose) return Back;
    // In range: the step in ends in a lunge, or the bot steps back out of reach rather than
    // wait there for the opponent's attack.
    if (u1 < lungeChance) return u2 < 0.75f ? AttackAction : SkillAction;
    return Back;
}

// The stop distances differ from the ones that start a step: a retreat begun at 1.0 goes on to
// 2.8, not just past tooClose at 1.2, which prevents jitter around one limit.
bool AutoplayBot::KeepStepping(Action step, const Observation& seen, bool newThreat, float heldFor) const {
    // A new attack is answered, not stepped into.
    if (newThreat || heldFor >= maxStepTime) return false;
    if (step == Forward) return seen.distance > attackRange;
    if (step == Back) return seen.distance < backTo;
    return false;
}

namespace {
// Attacks and blocks are taps; steps are held as long as KeepStepping says.
constexpr int kTapHoldFrames = 3;

bool IsStep(AutoplayBot::Action action) {
    return action == AutoplayBot::Forward || action == AutoplayBot::Back;
}
} // namespace

std::string AutoplayBot::ControlName(Action action) {
    switch (action) {
    case Forward:
        return "Foward_Button";
    case Back:
        return "Back_Button";
    case AttackAction:
        return "Attack_Button";
    case SkillAction:
        return "Skill_Button";
    case BlockAction:
        return "Block_Button";
    case None:
        break;
    }
    return {};
}

void AutoplayBot::Bind(PlayerController* p, EnemyController* e, engine::Transform* controlPanel) {
    player.reset(p);
    enemy.reset(e);
    useControls_ = controlPanel != nullptr;
    controls_ = {};
    if (!controlPanel) return;
    // Relies on the actions from Forward to BlockAction having consecutive values, which also
    // index controls_; slot 0, for None, stays empty.
    for (int a = Forward; a <= BlockAction; ++a) {
        const std::string name = ControlName(static_cast<Action>(a));
        engine::Transform* t = controlPanel->find(name);
        if (!t) engine::Log::error("AutoplayBot: no control '" + name + "' to press");
        controls_[static_cast<std::size_t>(a)].reset(t ? &t->gameObject() : nullptr);
    }
}

void AutoplayBot::PressOperation(Action action, bool pressed) {
    PlayerController* p = player.get();
    if (!p) return;
    switch (action) {
    case Forward:
        p->MoveFowrd(nullptr, pressed);
        break;
    case Back:
        p->MoveBack(nullptr, pressed);
        break;
    case AttackAction:
        p->Attack(nullptr, pressed);
        break;
    case SkillAction:
        p->Skill(nullptr, pressed);
        break;
    case BlockAction:
        p->Block(nullptr, pressed);
        break;
    case None:
        break;
    }
}

// held_ is set only once a press has gone through. A missing or refused control leaves it None, so
// a later update can decide again.
void AutoplayBot::Press(Action action) {
    if (action == None) return;
    if (useControls_) {
        engine::GameObject* control = controls_[static_cast<std::size_t>(action)].get();
        if (!control) return;
        bool pressed = false;
        if (engine::UISystem* ui = engine::UISystem::current())
            pressed = ui->pressObject(*control);
        else if (control->activeInHierarchy()) {
            engine::UISystem::sendPress(*control, true);
            pressed = true;
        }
        if (!pressed) return;
    } else {
        PressOperation(action, true);
    }
    ++presses;
    held_ = action;
    holdFrames_ = kTapHoldFrames;
    heldSince_ = engine::Time::time();
}

void AutoplayBot::ReleaseHeld() {
    if (held_ == None) return;
    const Action action = held_;
    // Cleared before the release is sent, so a nested call, for example through onDisable, does
    // not release twice.
    held_ = None;
    if (!useControls_) {
        PressOperation(action, false);
        return;
    }
    engine::GameObject* control = controls_[static_cast<std::size_t>(action)].get();
    if (!control) return;
    if (engine::UISystem* ui = engine::UISystem::current()) {
        // Releases the button only if the interface still counts it as held by a key.
        if (ui->isHeldByKey(*control)) ui->releaseObject(*control);
    } else {
        engine::UISystem::sendPress(*control, false);
        // Without an interface system the click that follows a press and release has to be sent by
        // hand.
        engine::UISystem::sendClick(*control);
    }
}

// update no longer runs while disabled, so a control still held would otherwise stay down.
void AutoplayBot::onDisable() {
    ReleaseHeld();
}

void AutoplayBot::update() {
    PlayerController* p = player.get();
    EnemyController* e = enemy.get();
    if (!p || !e) return;
    const bool attacking =
        e->curEnumState == CharactorState::Attack || e->curEnumState == CharactorState::Skill;
    // Counts only the change into an attack, and does so before Observe copies the serial into the
    // new entry.
    if (attacking && !enemyWasAttacking_) ++enemySerial_;
    enemyWasAttacking_ = attacking;

    history_[head_] = Observe(engine::Time::deltaTime());
    head_ = (head_ + 1) % history_.size();
    if (count_ < history_.size()) ++count_;

    const Observation* seen = Seen();
    // Each attack of the opponent gets one answer (or one decision not to answer).
    const bool newThreat = seen && IsThreat(*seen) && seen->enemyAttackSerial != lastAnsweredSerial_;
    if (held_ != None) {
        if (IsStep(held_)) {
            const auto heldFor = static_cast<float>(engine::Time::time() - heldSince_);
            // A step also ends when the player may not press buttons or no observation is old
            // enough.
            if (!p->canPressButton || !seen || !KeepStepping(held_, *seen, newThreat, heldFor)) ReleaseHeld();
        } else if (--holdFrames_ <= 0) {
            ReleaseHeld();
        }
        // Release and next press fall in different updates. A threat that cut a step short is not
        // yet marked as answered, so the next update can still respond to it.
        return;
    }
    if (!p->canPressButton || !p->isActiveAndEnabled()) return;
    if (!seen) return;
    // Marked before the draw, so a choice that leads to no press still uses up this attack.
    if (newThreat) lastAnsweredSerial_ = seen->enemyAttackSerial;
    const float u1 = engine::Random::value();
    const float u2 = engine::Random::value();
    const Action action = Decide(*seen, newThreat, u1, u2);
    if (action != None && p->IsNormalState()) Press(action);
}

// Searches from newest to oldest. With updates 0.06 s apart the ages run 0, 0.06, 0.12, 0.18,
// 0.24, so a reactionTime of 0.2 picks the fifth. The 64 entries must span reactionTime; at 60
// updates per second they cover about one second.
const AutoplayBot::Observation* AutoplayBot::Seen() const {
    const double now = engine::Time::time();
    for (std::size_t i = 1; i <= count_; ++i) {
        // head_ is the next slot to write; adding the size before subtracting keeps the unsigned
        // index from wrapping below zero.
        const Observation& o = history_[(head_ + history_.size() - i) % history_.size()];
        if (now - o.time >= reactionTime) return &o;
    }
    return nullptr;
}
