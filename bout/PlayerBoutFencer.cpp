/*
 * Passes the referee's calls on to the player's PlayerController, fetching it from the Ref anew
 * each time. Orders to a destroyed component are dropped, and questions get an answer that keeps
 * the referee from waiting for it.
 */
#include "bout/PlayerBoutFencer.h"

#include "bout/FencerIdleCheck.h"
#include "fencing/PlayerController.h"

PlayerBoutFencer::PlayerBoutFencer(PlayerController* player) : player_(player) {}

void PlayerBoutFencer::SetFencerEnabled(bool enabled) {
    if (auto* p = player_.get()) p->setEnabled(enabled);
}
// A missing fencer asks for no reset, so the rule does not restart the bout on its account.
bool PlayerBoutFencer::canReset() const {
    auto* p = player_.get();
    return p && p->canReset;
}
void PlayerBoutFencer::canReset(bool value) {
    if (auto* p = player_.get()) p->canReset = value;
}
void PlayerBoutFencer::canPressButton(bool value) {
    if (auto* p = player_.get()) p->canPressButton = value;
}
void PlayerBoutFencer::preventAttackMore(bool value) {
    if (auto* p = player_.get()) p->preventAttackMore = value;
}
void PlayerBoutFencer::prepareJumpBack(bool value) {
    if (auto* p = player_.get()) p->prepareJumpBack = value;
}
void PlayerBoutFencer::SetKinematic(bool kinematic) {
    if (auto* p = player_.get()) p->SetKinematic(kinematic);
}
// A missing fencer counts as settled, which spares the referee the full settle time.
bool PlayerBoutFencer::IsIdleOrStill() const {
    auto* p = player_.get();
    return !p || FencerIdleCheck::IsIdleOrStill(p->gameObject());
}
void PlayerBoutFencer::ChangeGameFinishAnimation(bool isWin) {
    if (auto* p = player_.get()) p->ChangeGameFinishAnimation(isWin);
}
// Reporting done here ends the referee's polling loop when the fencer is gone.
bool PlayerBoutFencer::IsGameFinishAnimationDone() const {
    auto* p = player_.get();
    return !p || p->IsGameFinishAnimationDone();
}
void PlayerBoutFencer::ResetCharactor() {
    if (auto* p = player_.get()) p->ResetCharactor();
}
