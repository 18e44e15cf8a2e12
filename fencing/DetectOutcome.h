#pragma once

// What a contact of a blade with the opponent's body means.
enum class DetectOutcome {
    None,         // the preconditions did not hold: nothing happens
    Evaded,       // the defender evades: the attack is spent
    Touch,        // a touch for the attacker
    ParryRiposte, // parried inside a "Block_Reactive" window: the defender ripostes
    Parry,        // parried ("Block" or "BeAttacked"): the attacker may spring back
};
