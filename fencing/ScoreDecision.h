#pragma once

#include "fencing/DetectOutcome.h"

#include <string_view>

// The facts one contact is decided on. A is the weapon's owner, B its opponent.
struct ContactFacts {
    bool detectorArmed = true;
    bool isCollision = false;
    bool attackerPreventAttackMore = true;  // A's current attack may still produce an outcome
    bool attackerCanGetScore = true;        // A's controller may score
    bool attackerStateCanGetScore = false;  // A's current state's scoring flag
    std::string_view attackerState;         // A's current state name
    std::string_view defenderState;         // B's current state name
    bool defenderCanChangeReactive = false; // B's "Block_Reactive" is inside its parry window
    bool defenderStateCanBeHit = true;      // B's current state's flag
};

// The decision table of a blade contact: the first matching row applies.
DetectOutcome DecideContact(const ContactFacts& facts);
