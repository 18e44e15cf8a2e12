/*
 * Plays one fencer by pressing and releasing its controls, judging from delayed observations of
 * the opponent. Each update() stores one observation in the ring history_, then either counts down
 * the control being held or takes the newest sample that is old enough, asks Decide() for an
 * action and passes it to Press(). One control is held at a time, and nothing new is decided until
 * it is released.
 */
#include "fencing/DuelAutoplay.h"

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "fencing/EnemyController.h"
#include "fencing/PlayerController.h"

#include <cmath>

void DuelAutoplay::configure(const engine::SceneData& data) {
    reactionTime = data.getFloat("reactionTime", reactionTime);
    attackRange = data.getFloat("attackRange", attackRange);
    defendChance = data.getFloat("defendChance", defendChance);
    attackChance = data.getFloat("attackChance", attackChance);
    tooClose = data.getFloat("tooClose", tooClose);
    lungeSpeed = data.getFloat("lungeSpeed", lungeSpeed);
    closeReach = data.getFloat("closeReach", closeReach);
}

// The closing speed is signed: with the player at x = -1, an enemy going from 2.0 to 1.9 in 0.02 s
// closes at 5 units per second, and one stepping back gives a negative value.
DuelAutoplay::Observation DuelAutoplay::Observe(float dt) {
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

bool DuelAutoplay::IsThreat(const Observation& seen) const {
    return seen.enemyAttacking && (seen.enemyClosing > lungeSpeed || seen.distance < closeReach);
}

DuelAutoplay::Action DuelAutoplay::Decide(const Observation& seen, bool newThreat, float u1, float u2,
                                          float dt) const {
    if (newThreat) return u1 < defendChance ? BlockAction : None;
    // Also covers an attack that has been answered already or is not yet a threat.
    if (seen.enemyAttacking) return None; // wait and see where the attack goes
    if (seen.distance > attackRange) return u1 < 0.9f ? Forward : None;
    // The chance is 5 * dt per call, so 10% in a frame of 0.02 s.
    if (seen.distance < tooClose) return u1 < 0.5f * dt * 10.f ? Back : None;
    // In range: attack now and then (a per-second chance).
    if (u1 < attackChance * dt) return u2 < 0.75f ? AttackAction : SkillAction;
    return None;
}

void DuelAutoplay::Press(Action action) {
    PlayerController* p = player.get();
    if (!p) return;
    switch (action) {
    case Forward: p->MoveFowrd(nullptr, true); break;
    case Back: p->MoveBack(nullptr, true); break;
    case AttackAction: p->Attack(nullptr, true); break;
    case SkillAction: p->Skill(nullptr, true); break;
    case BlockAction: p->Block(nullptr, true); break;
    case None: return;
    }
    held_ = action;
    // Attacks and blocks are taps; steps are held for about a third of a second.
    holdFrames_ = (action == Forward || action == Back) ? 20 : 3;
}

void DuelAutoplay::ReleaseHeld() {
    PlayerController* p = player.get();
    if (!p || held_ == None) return;
    switch (held_) {
    case Forward: p->MoveFowrd(nullptr, false); break;
    case Back: p->MoveBack(nullptr, false); break;
    case AttackAction: p->Attack(nullptr, false); break;
    case SkillAction: p->Skill(nullptr, false); break;
    case BlockAction: p->Block(nullptr, false); break;
    case None: break;
    }
    held_ = None;
}

void DuelAutoplay::update() {
    PlayerController* p = player.get();
    EnemyController* e = enemy.get();
    if (!p || !e) return;
    const bool attacking = e->curEnumState == CharactorState::Attack || e->curEnumState == CharactorState::Skill;
    // Counted before Observe() runs, so the sample of the frame in which an attack starts already
    // carries its new number.
    if (attacking && !enemyWasAttacking_) ++enemySerial_;
    enemyWasAttacking_ = attacking;

    history_[head_] = Observe(engine::Time::deltaTime());
    head_ = (head_ + 1) % history_.size();
    if (count_ < history_.size()) ++count_;

    if (held_ != None) {
        // The countdown comes before the canPressButton test below, so a held control is released
        // even while the buttons are locked.
        if (--holdFrames_ <= 0) ReleaseHeld();
        return;
    }
    if (!p->canPressButton || !p->isActiveAndEnabled()) return;
    // The newest observation at least a reaction time old.
    const double now = engine::Time::time();
    const Observation* seen = nullptr;
    for (std::size_t i = 1; i <= count_; ++i) {
        // head_ is the next slot to write, so i = 1 is the newest sample: with head_ at 0 it reads
        // slot 63 of 64. If no stored sample is old enough, the bot does nothing this frame.
        const Observation& o = history_[(head_ + history_.size() - i) % history_.size()];
        if (now - o.time >= reactionTime) {
            seen = &o;
            break;
        }
    }
    if (!seen) return;
    // Each attack of the opponent gets one answer (or one decision not to answer).
    const bool newThreat = IsThreat(*seen) && seen->enemyAttackSerial != lastAnsweredSerial_;
    // Marked as answered whatever Decide() returns; otherwise defendChance would be rolled again
    // every frame of the same attack and a block would become almost certain.
    if (newThreat) lastAnsweredSerial_ = seen->enemyAttackSerial;
    const float u1 = engine::Random::value();
    const float u2 = engine::Random::value();
    const Action action = Decide(*seen, newThreat, u1, u2, engine::Time::deltaTime());
    if (action != None && p->IsNormalState()) Press(action);
}
