/*
 * Passes the referee's calls on to an EnemyController held through a Ref, which is checked on
 * every call because the component can be destroyed first. From then on commands do nothing and
 * queries give fixed answers.
 */
#include "bout/EnemyBoutFencer.h"

#include "bout/FencerIdleCheck.h"
#include "fencing/EnemyController.h"

EnemyBoutFencer::EnemyBoutFencer(EnemyController* enemy) : enemy_(enemy) {}

void EnemyBoutFencer::SetFencerEnabled(bool enabled) {
    if (auto* e = enemy_.get()) e->setEnabled(enabled);
}
bool EnemyBoutFencer::canReset() const {
    auto* e = enemy_.get();
    return e && e->canReset;
}
void EnemyBoutFencer::canReset(bool value) {
    if (auto* e = enemy_.get()) e->canReset = value;
}
void EnemyBoutFencer::preventAttackMore(bool value) {
    if (auto* e = enemy_.get()) e->preventAttackMore = value;
}
void EnemyBoutFencer::prepareJumpBack(bool value) {
    if (auto* e = enemy_.get()) e->prepareJumpBack = value;
}
void EnemyBoutFencer::SetKinematic(bool kinematic) {
    if (auto* e = enemy_.get()) e->SetKinematic(kinematic);
}
bool EnemyBoutFencer::IsIdleOrStill() const {
    auto* e = enemy_.get();
    // A destroyed opponent reads as still here and as finished in IsGameFinishAnimationDone, so a
    // caller waiting for either is not held up by it.
    return !e || FencerIdleCheck::IsIdleOrStill(e->gameObject());
}
void EnemyBoutFencer::ChangeGameFinishAnimation(bool isWin) {
    if (auto* e = enemy_.get()) e->ChangeGameFinishAnimation(isWin);
}
bool EnemyBoutFencer::IsGameFinishAnimationDone() const {
    auto* e = enemy_.get();
    return !e || e->IsGameFinishAnimationDone();
}
void EnemyBoutFencer::ResetCharactor() {
    if (auto* e = enemy_.get()) e->ResetCharactor();
}
