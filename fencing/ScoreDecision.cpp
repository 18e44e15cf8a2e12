/*
 * Rejects contacts that cannot count, then lets evasion, broken attack, riposte and plain hit
 * claim the rest in that order; what remains is a parry.
 */
#include "fencing/ScoreDecision.h"

#include "framework/FSM_Name.h"

DetectOutcome DecideContact(const ContactFacts& f) {
    if (!f.detectorArmed || !f.isCollision || !f.attackerPreventAttackMore || !f.attackerCanGetScore ||
        !f.attackerStateCanGetScore)
        return DetectOutcome::None;
    if (f.defenderState == FSM_Name::Evade_Reactive) return DetectOutcome::Evaded;
    // A broken attack beats every parry.
    if (f.attackerState == FSM_Name::BrokenAttack) return DetectOutcome::Touch;
    // Tested before canBeHit, so an open parry window saves even a hittable defender.
    if (f.defenderCanChangeReactive) return DetectOutcome::ParryRiposte;
    if (f.defenderStateCanBeHit) return DetectOutcome::Touch;
    return DetectOutcome::Parry;
}
