#pragma once

// A fencer as the referee and the bout rules drive it. The player's and the opponent's
// fencer components are reached through this, so the rules and the referee work the same
// with the real fencers and with any other fencer a bout is given.
//
// The player's control lock (canPressButton) does nothing on the opponent.
class BoutFencer {
public:
    virtual ~BoutFencer() = default;

    // A disabled fencer neither moves nor reacts.
    virtual void SetFencerEnabled(bool enabled) = 0;
    // Set by the fencer after the jump back that follows a touch; cleared by the rules.
    virtual bool canReset() const = 0;
    virtual void canReset(bool value) = 0;
    // The player's on-screen controls act only while this is set.
    virtual void canPressButton(bool value) = 0;
    virtual void preventAttackMore(bool value) = 0;
    virtual void prepareJumpBack(bool value) = 0;
    virtual void SetKinematic(bool kinematic) = 0;
    // Playing the "Idle" clip, or no clip at all.
    virtual bool IsIdleOrStill() const = 0;
    // Cross-fades to the "Win" or the "Lose" clip.
    virtual void ChangeGameFinishAnimation(bool isWin) = 0;
    virtual bool IsGameFinishAnimationDone() const = 0;
    // Back on the start line, idle, disabled until the next exchange starts.
    virtual void ResetCharactor() = 0;
};
