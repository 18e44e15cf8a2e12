#pragma once

// What a fencer needs of the referee on the main camera: after the jump back that follows
// a touch it asks whether the bout is over and, when it is, tells the referee that the
// jump back is done.
class FencerReferee {
public:
    virtual ~FencerReferee() = default;
    // The current rule reports the bout finished.
    virtual bool IsGameDone() = 0;
    virtual void SetHasJumpBack() = 0;
    // The fencers have been called to fence: the bout's first ready sequence is over. Until
    // then the opponent stands on its mark, as the player cannot move yet.
    virtual bool FencingStarted() const { return true; }
};
